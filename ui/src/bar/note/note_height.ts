import { CARD_WIDTH, MOST_LINES, estimateLines, generalCardHeight } from '../layout';

// At least eight lines of room for the note's text.
export function noteHeight(text: string): number {
  return generalCardHeight(Math.max(8 * 21, 21 * estimateLines(text, 15, CARD_WIDTH, MOST_LINES)));
}
