import { describe, expect, it } from 'vitest';

import { dragTarget, rowShift } from './drag_order';

describe('dragTarget', () => {
  it.each([
    ['not moved', 1, 0, 1],
    ['exactly half a row down moves one place', 1, 22, 2],
    ['exactly half a row up stays put', 1, -22, 1],
    ['just past half a row up moves one place', 1, -23, 0],
    ['two rows down', 0, 88, 2],
    ['far beyond the last row gives the last index', 1, 10_000, 3],
    ['above the first row gives 0', 2, -10_000, 0],
  ])('%s', (_case, start, deltaY, target) => {
    expect(dragTarget(start, deltaY, 44, 4)).toBe(target);
  });

  it('never answers a negative zero or an index outside a one-row list', () => {
    expect(Object.is(dragTarget(0, -10, 44, 3), 0)).toBe(true);
    expect(dragTarget(0, 500, 44, 1)).toBe(0);
  });
});

describe('rowShift', () => {
  it('moves the passed rows towards where the dragged row came from', () => {
    // Row 3 dragged up to 1: rows 1 and 2 move down.
    expect([0, 1, 2, 3, 4].map((f) => rowShift(f, 3, 1))).toEqual([0, 1, 1, 0, 0]);
    // Row 1 dragged down to 3: rows 2 and 3 move up.
    expect([0, 1, 2, 3, 4].map((f) => rowShift(f, 1, 3))).toEqual([0, 0, -1, -1, 0]);
    expect([0, 1, 2].map((f) => rowShift(f, 1, 1))).toEqual([0, 0, 0]);
  });
});
