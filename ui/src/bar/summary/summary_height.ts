import { CARD_WIDTH, MOST_LINES, estimateLines, generalCardHeight } from '../layout';

export function summaryHeight(text: string): number {
  return generalCardHeight(21 * estimateLines(text, 15, CARD_WIDTH, MOST_LINES));
}
