import { CARD_WIDTH, estimateLines } from '../layout';

export function snippetHeight(expansion: string): number {
  return 184 + 21 * Math.max(2, estimateLines(expansion, 15, CARD_WIDTH, 6));
}
