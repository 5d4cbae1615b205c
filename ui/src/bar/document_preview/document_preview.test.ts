import { describe, expect, it } from 'vitest';

import { fittedSize, previewSize } from './document_preview_height';
import { findMatches, highlightBox, scrollKeepingPoint, stepMatch, steppedZoom, wheelZoom, type TextItem } from './find';

describe('previewSize', () => {
  it.each([
    // A portrait PDF of several pages: the body is held at 680 by the largest body.
    { name: 'portrait, several pages', pages: 3, natural: { width: 612, height: 792 }, screen: { width: 1920, height: 1040 }, size: { width: 620, height: 778 } },
    // A landscape image keeps its shape; one page has no paging row.
    { name: 'landscape image', pages: 1, natural: { width: 1600, height: 900 }, screen: { width: 1920, height: 1040 }, size: { width: 620, height: 409.75 } },
    { name: 'narrow screen', pages: 1, natural: null, screen: { width: 600, height: 1040 }, size: { width: 528, height: 401 } },
    { name: 'short screen keeps 160 of room', pages: 2, natural: { width: 612, height: 792 }, screen: { width: 1920, height: 200 }, size: { width: 620, height: 258 } },
    { name: 'unknown screen', pages: 1, natural: { width: 100, height: 1000 }, screen: { width: 0, height: 0 }, size: { width: 620, height: 741 } },
  ])('$name', ({ pages, natural, screen, size }) => {
    expect(previewSize(pages, natural, screen)).toEqual(size);
  });

  it('fits the natural size into the body on its tighter side, and waits for both', () => {
    expect(fittedSize({ width: 612, height: 792 }, { width: 580, height: 600 })).toEqual({ width: 612 * (600 / 792), height: 600 });
    expect(fittedSize(null, { width: 580, height: 600 })).toBeNull();
    expect(fittedSize({ width: 612, height: 792 }, { width: 0, height: 600 })).toBeNull();
  });
});

const item = (string: string, x = 10, width = 100): TextItem => ({ string, x, y: 700, width, height: 12 });

describe('findMatches', () => {
  it('lists the first occurrence per item, in page order, ignoring case and blanks around the query', () => {
    const pages = [[item('Nothing here')], [item('Total: total due', 0, 160), item('x')], undefined, [item('TOTAL')]];
    const matches = findMatches('  total ', pages);
    expect(matches.map((match) => [match.page, match.startFraction, match.endFraction])).toEqual([
      [2, 0, 5 / 16],
      [4, 0, 1],
    ]);
  });

  it('finds nothing for an empty query, for no page text, or across two items', () => {
    expect(findMatches('   ', [[item('abc')]])).toEqual([]);
    expect(findMatches('abc', null)).toEqual([]);
    expect(findMatches('ab cd', [[item('ab'), item(' cd')]])).toEqual([]);
  });

  it('wraps the current match both ways', () => {
    expect([stepMatch(1, 1, 2), stepMatch(0, -1, 2), stepMatch(0, 1, 0)]).toEqual([0, 1, 0]);
  });

  it('boxes a match 2 px beyond its mapped corners', () => {
    const match = findMatches('due', [[item('Total due', 0, 90)]])[0]!;
    // A viewport at scale 2 that flips y on a page 800 points high.
    const box = highlightBox(match, (x, y) => [2 * x, 2 * (800 - y)]);
    expect(box).toEqual({ left: 2 * 60 - 2, top: 2 * (800 - 712) - 2, width: 2 * 30 + 4, height: 2 * 12 + 4 });
  });
});

describe('zoom', () => {
  it.each([
    [1, 1, 1.25],
    [2.4, 1, 2.5],
    [2.5, 1, 2.5],
    [0.6, -1, 0.5],
    [1.1, -1, 0.85],
  ] as const)('steps %d by %d to %d', (zoom, direction, next) => {
    expect(steppedZoom(zoom, direction)).toBe(next);
  });

  it.each([
    [1, -200, 1.8],
    [1, 30, 0.7],
    [2.4, -80, 2.5],
    [0.55, 80, 0.5],
  ])('wheel at %d with delta %d gives %d', (zoom, delta, next) => {
    expect(wheelZoom(zoom, delta)).toBeCloseTo(next, 10);
  });

  it('keeps the point under the pointer in place', () => {
    const fitted = { width: 400, height: 500 };
    const next = scrollKeepingPoint({ x: 100, y: 50 }, { x: 100, y: 0 }, fitted, 1, 2);
    // The point was 200 px into a 400 px wide box; at twice the zoom it is 400 px in.
    expect(next).toEqual({ x: 400 - 100, y: 100 - 50 });
    expect(scrollKeepingPoint({ x: 10, y: 10 }, { x: 0, y: 0 }, { width: 0, height: 0 }, 1, 2)).toEqual({ x: -10, y: -10 });
  });
});
