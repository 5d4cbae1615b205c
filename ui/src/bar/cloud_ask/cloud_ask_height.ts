import { CARD_WIDTH, clamp, estimateLines } from '../layout';

// The four choices count 4 × 38 + 3 × 6; the instruction shows at most three lines.
export function cloudAskHeight(instruction: string): number {
  return clamp(276 + 21 * estimateLines(instruction, 15, CARD_WIDTH, 3), 180, 340);
}
