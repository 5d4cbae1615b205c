// Where a dragged open task lands. Indexes count open tasks only, as `reorder_task` expects: done tasks
// are not in the dragged list.

// Rows the offset covers, rounded so that exactly half a row down moves one place and exactly half a
// row up stays put (Math.round takes halves towards +∞, which is down the list), then kept inside the
// list.
export function dragTarget(startIndex: number, deltaY: number, rowHeight: number, openCount: number): number {
  const rows = rowHeight > 0 ? Math.round(deltaY / rowHeight) : 0;
  const target = startIndex + rows;
  return Math.max(0, Math.min(openCount - 1, target)) || 0;
}

// How far the row at `index` shifts, in row heights, while the row from `startIndex` hovers over
// `target`: the rows it passed make room on the side it came from.
export function rowShift(index: number, startIndex: number, target: number): -1 | 0 | 1 {
  if (target <= index && index < startIndex) return 1;
  if (startIndex < index && index <= target) return -1;
  return 0;
}
