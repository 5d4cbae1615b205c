import type { ListPage } from '../../bridge/types';
import { CARD_WIDTH, MOST_LINES, clamp, estimateLines, generalCardHeight } from '../layout';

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
  const link = list.more > 0 ? 24 : 0;
  return clamp(36 + 17 + rows + link + 29 + 12, 130, 560);
}
