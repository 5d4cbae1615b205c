// Paging of the two history lists (dictations and cloud answers): the page asks the core for the
// newest `limit` entries and raises the limit to see more.
import { useEffect, useMemo, useRef } from 'react';

// A limit that stands for the whole history: searching and filtering load this many first, so that
// they cover every stored entry rather than the loaded page.
export const WHOLE_HISTORY_LIMIT = 100_000;

// More may exist while the loaded list is as long as the limit asked for, so a history of exactly one
// page still offers "Load more" once. Nothing is offered before the first answer.
export function mayHaveMore(loaded: readonly unknown[] | null, limit: number): boolean {
  return loaded !== null && loaded.length >= limit;
}

// Whether the page must load the whole history before it narrows the list. Once the limit stands at
// the whole history it stays there: asking again would loop on a history that fills it.
export function needsWholeHistory(loaded: readonly unknown[] | null, limit: number, narrowing: boolean): boolean {
  return narrowing && limit < WHOLE_HISTORY_LIMIT && mayHaveMore(loaded, limit);
}

// A command that answers a list answers null from a host that does not know it; the page then holds
// an empty list, as it does for a failed call.
export function listOrEmpty<T>(answer: T[] | null | undefined): T[] {
  return Array.isArray(answer) ? answer : [];
}

export interface LatestReads<T> {
  // Sends the read; `keep` gets its answer only while the component is shown and no later read of the
  // same kind has been sent (a poll of the old limit must not overwrite a larger page). Resolves once
  // the answer is in, kept or not.
  read: (request: Promise<T>, keep: (answer: T) => void) => Promise<void>;
  // False once the component has gone.
  isLive: () => boolean;
}

export function useLatestReads<T>(): LatestReads<T> {
  const state = useRef({ live: true, latest: 0 });
  useEffect(() => {
    state.current.live = true;
    return () => {
      state.current.live = false;
    };
  }, []);
  // One stable object for the component's life, so effects that depend on it do not restart.
  return useMemo(
    () => ({
      read: async (request: Promise<T>, keep: (answer: T) => void) => {
        const order = ++state.current.latest;
        const answer = await request;
        if (state.current.live && order === state.current.latest) keep(answer);
      },
      isLive: () => state.current.live,
    }),
    [],
  );
}
