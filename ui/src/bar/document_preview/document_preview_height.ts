// The document preview's size: wider than every other card, and as tall as the document's shape and
// the screen allow. Sizes may be fractional; the core accepts them.
import { CARD_PADDING, FOOTER_ROW, HEADER_ROW, ROW_GAP, type Size } from '../layout';

export const PREVIEW_WIDTH = 620;
const LOWEST_BODY = 340;
const HIGHEST_BODY = 680;
const SMALLEST_ROOM = 160;
// Kept free of the card on the screen's width and height: the window's margins and some room around it.
const SCREEN_MARGIN = 72;
// The two gaps around the footer row, counted with it.
const FOOTER_GAPS = 16;

export interface ScreenRoom {
  // The screen's available size in CSS pixels; 0 when unknown.
  width: number;
  height: number;
}

export function screenRoom(): ScreenRoom {
  const screen = typeof window === 'undefined' ? undefined : window.screen;
  return { width: screen?.availWidth ?? 0, height: screen?.availHeight ?? 0 };
}

export function previewWidth(screen: ScreenRoom): number {
  return screen.width > 0 ? Math.min(PREVIEW_WIDTH, screen.width - SCREEN_MARGIN) : PREVIEW_WIDTH;
}

// The card's content size: the header (and, for several pages, the paging footer) above a body that
// keeps the document's shape between 340 and 680 high, within the screen's height.
export function previewSize(pageCount: number, natural: Size | null, screen: ScreenRoom): Size {
  const rows =
    2 * CARD_PADDING.vertical + HEADER_ROW + (pageCount > 1 ? FOOTER_ROW + FOOTER_GAPS : ROW_GAP);
  const width = previewWidth(screen);
  const room = screen.height > 0 ? Math.max(SMALLEST_ROOM, screen.height - SCREEN_MARGIN - rows) : Infinity;
  const byShape =
    natural && natural.width > 0 && natural.height > 0
      ? Math.max(LOWEST_BODY, width / (natural.width / natural.height))
      : LOWEST_BODY;
  return { width, height: rows + Math.min(HIGHEST_BODY, room, byShape) };
}

// The natural size scaled to fit the body; null until both are known.
export function fittedSize(natural: Size | null, body: Size): Size | null {
  if (!natural || natural.width <= 0 || natural.height <= 0 || body.width <= 0 || body.height <= 0) return null;
  const scale = Math.min(body.width / natural.width, body.height / natural.height);
  return { width: natural.width * scale, height: natural.height * scale };
}

// The natural size of the document shown last, kept for a new payload with the same id so that the
// card opens at its final size; any other id starts without one.
let lastNatural: { id: number; size: Size } | null = null;

export function keepNaturalSize(id: number, size: Size): void {
  lastNatural = { id, size };
}

export function naturalSizeFor(id: number): Size | null {
  return lastNatural?.id === id ? lastNatural.size : null;
}
