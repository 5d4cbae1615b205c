import { CARD_WIDTH, clamp, estimateLines } from '../layout';

export interface EmailRows {
  hasName: boolean;
  body: string;
  matchedLines: number;
  failure: boolean;
}

export function emailHeight({ hasName, body, matchedLines, failure }: EmailRows): number {
  const rows = [
    hasName ? 25 : null,
    38,
    ...Array.from({ length: matchedLines }, () => 20),
    38,
    Math.max(15 * 21, 21 * estimateLines(body, 15, CARD_WIDTH, 26)),
    failure ? 20 : null,
  ].filter((row): row is number => row !== null);
  const sum = rows.reduce((total, row) => total + row, 0);
  // Every matched line is a row of its own, with a gap above it.
  return clamp(36 + 17 + sum + 29 + 8 * (rows.length + 1), 200, 960);
}
