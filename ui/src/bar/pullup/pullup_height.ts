import type { ListPage } from '../../bridge/types';
import { CARD_PADDING, CARD_WIDTH, FOOTER_ROW, HEADER_ROW, MOST_LINES, ROW_GAP, clamp, estimateLines, generalCardHeight } from '../layout';

// Only the first rows are measured; further rows scroll.
const MEASURED_ROWS = 10;

// The list's height, or the note editor's while a note is being edited (`editorText` not null).
export function pullUpHeight(list: ListPage, editorText: string | null): number {
  if (editorText !== null) {
    return generalCardHeight(Math.max(8 * 21, 21 * estimateLines(editorText, 15, CARD_WIDTH, MOST_LINES)));
  }
  const most = list.kind === 'history' || list.kind === 'notes' ? 3 : 1;
  const measured = list.items.slice(0, MEASURED_ROWS);
  const rows =
    measured.length === 0
      ? 21
      : measured.reduce((total, item) => total + 21 * estimateLines(item.text, 15, CARD_WIDTH, most), 0) +
        4 * (measured.length - 1);
  // The link is 20 high, 4 below the last row.
  const link = list.more > 0 ? 24 : 0;
  return clamp(2 * CARD_PADDING.vertical + HEADER_ROW + rows + link + FOOTER_ROW + 2 * ROW_GAP, 130, 560);
}
