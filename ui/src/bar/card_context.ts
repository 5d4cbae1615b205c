// What the shell hands every card: the accent, the dictation flag, the corner, the platform, and the
// hooks through which a shown card reports its size and takes the Escape key.
import { createContext, useContext, useLayoutEffect, useRef } from 'react';

import type { OverlayCorner } from '../bridge/types';
import { accentFor, type Accent } from '../design/accents';

export interface CardShell {
  accent: Accent;
  // A dictation is running ("recording", "locked" or "transcribing").
  dictating: boolean;
  corner: OverlayCorner;
  platform: string;
  // The shown card's Escape action; set by the card while it is shown.
  escape: { current: (() => void) | null };
  // The content height a card needs, keyed by the card's opening.
  reportHeight: (opening: number, height: number) => void;
}

export const CardShellContext = createContext<CardShell>({
  accent: accentFor('magenta'),
  dictating: false,
  corner: 'bottom_right',
  platform: 'macos',
  escape: { current: null },
  reportHeight: () => {},
});

export function useCardShell(): CardShell {
  return useContext(CardShellContext);
}

// Every card gets these from the shell.
export interface CardProps<P> {
  payload: P;
  // The shell's number for this opening of the card; a new payload is a new opening.
  opening: number;
  // Open cards stay mounted while hidden (during a dictation), so their edits survive.
  visible: boolean;
  // Drops the card; it sends no command of its own.
  close: () => void;
}

// Reports the card's content height whenever it changes, before the frame is painted.
export function useReportHeight(opening: number, height: number): void {
  const { reportHeight } = useCardShell();
  useLayoutEffect(() => {
    reportHeight(opening, height);
  }, [opening, height, reportHeight]);
}

// Whether a field acts on an Escape pressed in it. On Windows the page's own key listener routes every
// Escape pressed in the page through the shown card's Escape action (which cancels the field's edit
// first), so a field that acted on the key as well would act twice.
export function useFieldEscape(): boolean {
  return useCardShell().platform !== 'windows';
}

// Makes `action` the Escape action while the card is shown; the newest `action` is always the one run.
export function useEscapeAction(visible: boolean, action: () => void): void {
  const { escape } = useCardShell();
  const latest = useRef(action);
  latest.current = action;
  useLayoutEffect(() => {
    if (!visible) return undefined;
    const run = () => latest.current();
    escape.current = run;
    return () => {
      if (escape.current === run) escape.current = null;
    };
  }, [visible, escape]);
}
