import type { BarTexts } from '../../texts/texts';
import { CARD_WIDTH, MOST_LINES, estimateLines, generalCardHeight } from '../layout';

// The message for a failure code; an unknown code has none.
export function cloudFailureText(code: string, texts: BarTexts): string {
  const messages = texts.cloudErrors as Record<string, unknown>;
  const known = ['retry', 'openSettings', 'dismiss', 'truncated'].includes(code) ? undefined : messages[code];
  return typeof known === 'string' ? known : '';
}

export function cloudFailureHeight(text: string): number {
  return generalCardHeight(21 * estimateLines(text, 15, CARD_WIDTH, MOST_LINES));
}
