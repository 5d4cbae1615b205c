// Find in a PDF and the preview's zoom steps: pure rules, kept apart from the card so they can be tested
// without a renderer.

// One text item of a page as the renderer reads it, in PDF points.
export interface TextItem {
  string: string;
  x: number;
  y: number;
  width: number;
  height: number;
}

export interface FindMatch {
  // 1-based page number.
  page: number;
  x: number;
  y: number;
  width: number;
  height: number;
  // Where in the item's width the match starts and ends, as fractions of its string's length.
  startFraction: number;
  endFraction: number;
}

// The matches of `query` in the page text read so far (index 0 is page 1): for each item, in page and
// item order, its first case-insensitive occurrence. A query split over two items is not found.
export function findMatches(query: string, pageText: readonly (readonly TextItem[] | undefined)[] | null): FindMatch[] {
  const wanted = query.trim().toLowerCase();
  if (wanted === '' || !pageText) return [];
  const matches: FindMatch[] = [];
  pageText.forEach((items, index) => {
    for (const item of items ?? []) {
      const position = item.string.toLowerCase().indexOf(wanted);
      if (position < 0) continue;
      const length = item.string.length;
      matches.push({
        page: index + 1,
        x: item.x,
        y: item.y,
        width: item.width,
        height: item.height,
        startFraction: position / length,
        endFraction: (position + wanted.length) / length,
      });
    }
  });
  return matches;
}

// The next (step 1) or previous (step −1) match, wrapping around.
export function stepMatch(current: number, step: 1 | -1, count: number): number {
  if (count <= 0) return 0;
  return (((current + step) % count) + count) % count;
}

export const LEAST_ZOOM = 0.5;
export const MOST_ZOOM = 2.5;
const ZOOM_STEP = 0.25;
const WHEEL_LIMIT = 80;

const clampZoom = (zoom: number) => Math.min(MOST_ZOOM, Math.max(LEAST_ZOOM, zoom));

// The minus and plus buttons: a quarter step, rounded to hundredths.
export function steppedZoom(zoom: number, direction: 1 | -1): number {
  return clampZoom(Math.round((zoom + direction * ZOOM_STEP) * 100) / 100);
}

// Ctrl+wheel: a hundredth of the (clamped) wheel delta per step, not rounded.
export function wheelZoom(zoom: number, deltaY: number): number {
  const delta = Math.min(WHEEL_LIMIT, Math.max(-WHEEL_LIMIT, deltaY));
  return clampZoom(zoom - 0.01 * delta);
}

export interface Point {
  x: number;
  y: number;
}

// Where the body must scroll after a wheel zoom so that the point under the pointer stays under it.
// `pointer` is relative to the body, `scroll` the body's scroll offset before the change.
export function scrollKeepingPoint(
  pointer: Point,
  scroll: Point,
  fitted: { width: number; height: number },
  zoom: number,
  nextZoom: number,
): Point {
  const across = fitted.width * zoom;
  const down = fitted.height * zoom;
  const fx = across === 0 ? 0.5 : (scroll.x + pointer.x) / across;
  const fy = down === 0 ? 0.5 : (scroll.y + pointer.y) / down;
  return { x: fx * fitted.width * nextZoom - pointer.x, y: fy * fitted.height * nextZoom - pointer.y };
}

export interface Box {
  left: number;
  top: number;
  width: number;
  height: number;
}

// The highlight of a match, from its two corners mapped to viewport points: 2 px of room on every side.
export function highlightBox(match: FindMatch, toViewport: (x: number, y: number) => number[]): Box {
  const [ax = 0, ay = 0] = toViewport(match.x + match.width * match.startFraction, match.y);
  const [bx = 0, by = 0] = toViewport(match.x + match.width * match.endFraction, match.y + match.height);
  return {
    left: Math.min(ax, bx) - 2,
    top: Math.min(ay, by) - 2,
    width: Math.abs(bx - ax) + 4,
    height: Math.abs(by - ay) + 4,
  };
}
