import { describe, expect, it } from 'vitest';

import { thumbnailGeometry } from './thumbnail_scale';

describe('thumbnailGeometry', () => {
  it.each([
    // A4 portrait: the height limits.
    { page: [595, 842], fit: 128 / 842, css: [595 * (128 / 842), 128], pixels: [181, 256] },
    // A wide page: the width limits.
    { page: [600, 300], fit: 190 / 600, css: [190, 95], pixels: [380, 190] },
    // A page smaller than the box is scaled up to fit it.
    { page: [50, 40], fit: 128 / 40, css: [50 * (128 / 40), 128], pixels: [320, 256] },
    // Exactly the box's proportions.
    { page: [190, 128], fit: 1, css: [190, 128], pixels: [380, 256] },
  ])('fits a $page.0 × $page.1 page and draws it at twice that scale', ({ page, fit, css, pixels }) => {
    const geometry = thumbnailGeometry(page[0]!, page[1]!)!;
    expect(geometry.fitScale).toBeCloseTo(fit, 12);
    expect(geometry.renderScale).toBeCloseTo(2 * fit, 12);
    expect(geometry.cssWidth).toBeCloseTo(css[0]!, 9);
    expect(geometry.cssHeight).toBeCloseTo(css[1]!, 9);
    expect([geometry.pixelWidth, geometry.pixelHeight]).toEqual(pixels);
    expect(geometry.cssWidth).toBeLessThanOrEqual(190 + 1e-9);
    expect(geometry.cssHeight).toBeLessThanOrEqual(128 + 1e-9);
  });

  it.each([
    [0, 100],
    [100, 0],
    [-10, 100],
    [Number.NaN, 100],
    [100, Number.POSITIVE_INFINITY],
  ])('has no geometry for a page of %s × %s', (width, height) => {
    expect(thumbnailGeometry(width, height)).toBeNull();
  });
});
