// The bar asks the core for its window size: at once when the window must grow, and only after the
// frame's shrink animation (inside the old, larger window) when it may shrink.
import { useEffect, useRef } from 'react';

import { resizeOverlay } from '../bridge/commands';
import { tokenGeometry } from '../design/tokens';
import { windowSizeFor, type Size } from './layout';

export const MORPH_MS = tokenGeometry.morphMs;

export function useWindowSizing(content: Size, cloudAskShown: boolean): void {
  // The last size asked for, also while its sending is only scheduled; 0 by 0 before the first, so
  // the first size always goes out at once.
  const lastRequested = useRef<Size>({ width: 0, height: 0 });
  const askShownAtLastRun = useRef(false);
  const pending = useRef<ReturnType<typeof setTimeout> | null>(null);

  useEffect(() => {
    const target = windowSizeFor(content);
    const last = lastRequested.current;
    const askClosed = askShownAtLastRun.current && !cloudAskShown;
    if (target.width === last.width && target.height === last.height && !askClosed) {
      askShownAtLastRun.current = cloudAskShown;
      return;
    }
    // The area decides, not each side: a wider but lower window counts as growing when it is larger.
    const grows = target.width * target.height >= last.width * last.height;
    lastRequested.current = target;
    askShownAtLastRun.current = cloudAskShown;
    if (pending.current !== null) {
      clearTimeout(pending.current);
      pending.current = null;
    }
    if (grows || askClosed) {
      void resizeOverlay(target.width, target.height);
      return;
    }
    pending.current = setTimeout(() => {
      pending.current = null;
      void resizeOverlay(target.width, target.height);
    }, MORPH_MS);
  }, [content.width, content.height, cloudAskShown]);

  useEffect(
    () => () => {
      if (pending.current !== null) clearTimeout(pending.current);
      pending.current = null;
    },
    [],
  );
}
