import type { OverlayCorner } from '../../bridge/types';
import { CARD_WIDTH, MOST_LINES, clamp, estimateLines } from '../layout';

export interface QuickEntryRows {
  messages: readonly { text: string }[];
  waiting: boolean;
  failure: boolean;
  chip: boolean;
  corner: OverlayCorner;
}

export function quickEntryHeight({ messages, waiting, failure, chip, corner }: QuickEntryRows): number {
  let body = messages.reduce((total, message) => total + 18 + 19 + 21 * estimateLines(message.text, 15, CARD_WIDTH, MOST_LINES), 0);
  if (messages.length > 1) body += 8 * (messages.length - 1);
  if (waiting) body += 28 + (messages.length > 0 ? 8 : 0);
  if (failure) body += 28;
  if (chip) body += 32;
  // Room for the attach menu, which opens downward under a top corner.
  body += corner === 'top_right' ? 60 : 30;
  return clamp(36 + 17 + body + 43 + 16, 98, 540);
}
