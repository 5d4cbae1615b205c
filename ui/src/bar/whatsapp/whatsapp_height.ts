import { CARD_WIDTH, clamp, estimateLines } from '../layout';

export interface WhatsappRows {
  hasName: boolean;
  body: string;
  matched: boolean;
  failure: boolean;
}

export function whatsappHeight({ hasName, body, matched, failure }: WhatsappRows): number {
  const rows = [
    hasName ? 25 : null,
    38,
    matched ? 20 : null,
    Math.max(5 * 21, 21 * estimateLines(body, 15, CARD_WIDTH, 13)),
    failure ? 20 : null,
  ].filter((row): row is number => row !== null);
  const sum = rows.reduce((total, row) => total + row, 0);
  return clamp(36 + 17 + sum + 29 + 8 * (rows.length + 1), 140, 500);
}
