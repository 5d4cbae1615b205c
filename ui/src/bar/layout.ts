// The bar's sizes. The page never measures its laid-out content: every size comes from text lengths
// and fixed row heights, so the window request can go out right after the render that changes it.
import type { FlowbarStatus } from '../bridge/types';

export interface Size {
  width: number;
  height: number;
}

// Around the frame on every side: the window is the content plus twice this.
export const WINDOW_MARGIN = 14;
export const CARD_WIDTH = 460;
export const CARD_PADDING = { vertical: 18, horizontal: 20 } as const;
export const HEADER_ROW = 17;
export const FOOTER_ROW = 29;
export const ROW_GAP = 8;
export const INPUT_HEIGHT = Math.round(30 * 1.25);
export const TALL_ROW = Math.round(34 * 1.25);
export const MOST_LINES = 30;
export const CARD_HEIGHT_LIMIT = 540;
// Padding, header, footer and the gaps between them.
export const SMALLEST_CARD = 2 * CARD_PADDING.vertical + HEADER_ROW + FOOTER_ROW + 2 * ROW_GAP;
export const IDLE_DOT: Size = { width: 14, height: 14 };
export const RECORDING_PILL: Size = { width: 250, height: 44 };
// One key press can reach the page both as the core's event and as its own key-down.
export const ESCAPE_DEBOUNCE_MS = 150;
// How long the copy buttons show their check mark.
export const COPIED_MARK_MS = 1_400;

export function lineHeight(fontSize: number): number {
  return Math.round(1.4 * fontSize);
}

export function clamp(value: number, lowest: number, highest: number): number {
  return Math.min(highest, Math.max(lowest, value));
}

// How many lines `text` takes in a box `width` wide, counted from its length (UTF-16 code units) at
// an average character width of 0.56 × the font size; between 1 and `most`.
export function estimateLines(text: string | null | undefined, fontSize: number, width: number, most: number): number {
  if (!text) return 1;
  const perLine = Math.max(10, Math.floor((width - 40) / (0.56 * fontSize)));
  let lines = 0;
  for (const line of text.split('\n')) lines += Math.max(1, Math.ceil(line.length / perLine));
  return clamp(lines, 1, most);
}

// A card `rowsHeight` of body high between the header and the footer, with its padding and gaps.
export function generalCardHeight(bodyHeight: number): number {
  return clamp(SMALLEST_CARD + bodyHeight, SMALLEST_CARD, CARD_HEIGHT_LIMIT);
}

// A pill holding `text` in 13 px: its width between `narrowest` and `widest`, up to `mostLines` lines.
export function pillSize(text: string, widest: number, mostLines: number, narrowest: number): Size {
  const textWidth = Math.min(widest, Math.max(narrowest, Math.round(text.length * 7.28)));
  const lines = estimateLines(text, 13, textWidth + 40, mostLines);
  return { width: textWidth + 59, height: Math.max(36, 20 + 18 * lines) };
}

export function failurePillSize(text: string): Size {
  return pillSize(text, 240, 3, 70);
}

export function plainPillSize(text: string): Size {
  return pillSize(text, 140, 2, 121);
}

export type DictationState = string;

// A dictation is running while the state is one of these three.
export function isDictating(state: DictationState): boolean {
  return state === 'recording' || state === 'locked' || state === 'transcribing';
}

export interface PillWords {
  cleaningUp: string;
  somethingsOff: string;
  discarded: string;
  done: string;
}

// The status text while a status is held, else the state's own word ("Done" for any state without one).
export function pillText(state: DictationState, status: FlowbarStatus | null, words: PillWords): string {
  if (status) return status.text;
  switch (state) {
    case 'transcribing':
      return words.cleaningUp;
    case 'error':
      return words.somethingsOff;
    case 'cancelled':
      return words.discarded;
    default:
      return words.done;
  }
}

// A status reports a failure unless it says `ok` true; an absent `ok` counts as a failure.
export function isFailure(status: FlowbarStatus): boolean {
  return status.ok !== true;
}

// The frame's size when no card is shown.
export function pillContentSize(state: DictationState, status: FlowbarStatus | null, words: PillWords): Size {
  if (state === 'idle' && !status) return IDLE_DOT;
  if (status && isFailure(status)) return failurePillSize(status.text);
  if (state === 'recording' || state === 'locked') return RECORDING_PILL;
  return plainPillSize(pillText(state, status, words));
}

export function windowSizeFor(content: Size): Size {
  return { width: content.width + 2 * WINDOW_MARGIN, height: content.height + 2 * WINDOW_MARGIN };
}
