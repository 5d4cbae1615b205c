import { useCallback, useEffect, useRef, useState } from 'react';

// A field saves itself this long after the last change.
export const AUTOSAVE_DELAY_MS = 700;
// A save the core did not take is tried again after 1 s, then 2 s, 4 s... at most 16 s apart.
export const RETRY_FIRST_MS = 1_000;
export const RETRY_LONGEST_MS = 16_000;

export interface AutosavedField {
  value: string;
  // The value shown is the value last taken by the core.
  saved: boolean;
  change: (next: string) => void;
}

// One editor field that saves itself after a pause in typing, with `send`, which answers whether the
// core took the value. A value it did not take (or a failed call) stays unsaved and is sent again until
// it is taken or typed over; "saved" is never shown for it. When the field goes away, a value that
// differs from the last one taken, or from a save still on its way, is sent at once, handed to `track`
// so that a reload can wait for it.
export function useAutosavedField(
  initial: string,
  send: (value: string) => Promise<boolean>,
  track?: (write: Promise<unknown>) => void,
): AutosavedField {
  const [value, setValue] = useState(initial);
  const [saved, setSaved] = useState(true);
  const current = useRef(initial);
  const lastSaved = useRef(initial);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  // Saves sent so far, and the newest of them whose answer has come: an older answer arriving after a
  // newer one is dropped.
  const sent = useRef(0);
  const answered = useRef(0);
  // The value of the newest save sent.
  const lastSent = useRef(initial);
  const retries = useRef(0);
  const live = useRef(true);
  const sender = useRef(send);
  sender.current = send;
  const tracker = useRef(track);
  tracker.current = track;

  const clearTimer = () => {
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = null;
  };

  const save = useCallback((value: string) => {
    timer.current = null;
    const request = ++sent.current;
    lastSent.current = value;
    void sender.current(value).then((taken) => {
      if (!live.current || request < answered.current) return;
      answered.current = request;
      if (taken === true) {
        retries.current = 0;
        lastSaved.current = value;
      }
      if (current.current === lastSaved.current) {
        setSaved(true);
        return;
      }
      setSaved(false);
      // A change since, or a newer save on its way, takes it from here.
      if (timer.current !== null || request !== sent.current) return;
      let delay = AUTOSAVE_DELAY_MS;
      if (taken !== true) {
        delay = Math.min(RETRY_FIRST_MS * 2 ** retries.current, RETRY_LONGEST_MS);
        retries.current += 1;
      }
      timer.current = setTimeout(() => save(current.current), delay);
    });
  }, []);

  const change = useCallback(
    (next: string) => {
      current.current = next;
      setValue(next);
      clearTimer();
      retries.current = 0;
      if (next === lastSaved.current) {
        setSaved(true);
        return;
      }
      setSaved(false);
      timer.current = setTimeout(() => save(current.current), AUTOSAVE_DELAY_MS);
    },
    [save],
  );

  useEffect(() => {
    live.current = true;
    return () => {
      live.current = false;
      clearTimer();
      // A save still on its way with another value would otherwise have the last word when the field
      // was typed back to the saved value after it left.
      const overtaken = sent.current !== answered.current && lastSent.current !== current.current;
      if (current.current !== lastSaved.current || overtaken) {
        const write = sender.current(current.current);
        tracker.current?.(write);
      }
    };
  }, []);

  return { value, saved, change };
}
