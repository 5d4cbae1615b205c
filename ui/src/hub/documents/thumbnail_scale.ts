// Where a PDF's first page fits on a document card, and at what sizes it is drawn and shown.

// The box a thumbnail must fit inside, in CSS pixels.
export const THUMBNAIL_BOX = { width: 190, height: 128 } as const;

// The page is drawn at twice its display scale, so it stays sharp on high-density screens.
export const THUMBNAIL_RENDER_FACTOR = 2;

export interface ThumbnailGeometry {
  // The scale at which the page, measured at scale 1, fits the box.
  fitScale: number;
  // The scale the page is drawn at.
  renderScale: number;
  // The canvas's own size in pixels.
  pixelWidth: number;
  pixelHeight: number;
  // The size the canvas is shown at.
  cssWidth: number;
  cssHeight: number;
}

// The geometry of a page whose size at scale 1 is `width` by `height`; null for a page without a
// usable size, which keeps the placeholder.
export function thumbnailGeometry(width: number, height: number): ThumbnailGeometry | null {
  if (!(width > 0 && height > 0 && Number.isFinite(width) && Number.isFinite(height))) return null;
  const fitScale = Math.min(THUMBNAIL_BOX.height / height, THUMBNAIL_BOX.width / width);
  const renderScale = fitScale * THUMBNAIL_RENDER_FACTOR;
  return {
    fitScale,
    renderScale,
    // Rounded rather than cut: 600 × (2 × 190 / 600) is a hair under 380 in floating point.
    pixelWidth: Math.max(1, Math.round(width * renderScale)),
    pixelHeight: Math.max(1, Math.round(height * renderScale)),
    cssWidth: width * fitScale,
    cssHeight: height * fitScale,
  };
}
