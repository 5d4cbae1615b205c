// The state of the hub's keyed list editors (dictionary, snippets): the list as the core last
// answered it, the search, and the one editor that is closed, adding or editing a record.
import { useCallback, useEffect, useRef, useState } from 'react';

// The search as a list compares it: blanks at the ends don't count, and case never does.
export function searchNeedle(query: string): string {
  return query.trim().toLowerCase();
}

// The records, in the core's order, with one of their searched texts containing the search; all of
// them for an empty search.
export function filterBySearch<T>(items: readonly T[], query: string, searched: (item: T) => readonly string[]): T[] {
  const needle = searchNeedle(query);
  if (needle === '') return [...items];
  return items.filter((item) => searched(item).some((text) => text.toLowerCase().includes(needle)));
}

export type EditorState<T> = { mode: 'closed' } | { mode: 'adding' } | { mode: 'editing'; item: T };

const CLOSED = { mode: 'closed' } as const;
const ADDING = { mode: 'adding' } as const;

// The header's add button: opens the add card, closes it when it is open, and turns an edit into an add.
export function toggledAdding<T>(state: EditorState<T>): EditorState<T> {
  return state.mode === 'adding' ? CLOSED : ADDING;
}

// Opening a record: the record already in the editor keeps its card (and what was typed into it).
export function openedFor<T>(state: EditorState<T>, item: T, keyOf: (item: T) => string): EditorState<T> {
  if (state.mode === 'editing' && keyOf(state.item) === keyOf(item)) return state;
  return { mode: 'editing', item };
}

// A card is drawn anew for every record and for adding, so text typed for one never carries over.
export function editorCardKey<T>(state: EditorState<T>, keyOf: (item: T) => string): string {
  if (state.mode === 'editing') return `editing:${keyOf(state.item)}`;
  return state.mode;
}

export interface KeyedList<T> {
  // Null until the core's first answer.
  items: T[] | null;
  editor: EditorState<T>;
  toggleAdding: () => void;
  openEditor: (item: T) => void;
  closeEditor: () => void;
  // Sends a change, then closes the editor and loads the list again. A failed write is silent: the
  // reloaded list shows the store as it is.
  commit: (change: () => Promise<unknown>) => void;
  // Commits the editor's card: the update of the record it holds, or an add.
  commitEditor: (add: () => Promise<unknown>, update: (item: T) => Promise<unknown>) => void;
  // Sends a change and loads the list again, leaving the editor as it is unless it held `closing`.
  change: (change: () => Promise<unknown>, closing?: T) => void;
}

export function useKeyedList<T>(load: () => Promise<T[]>, keyOf: (item: T) => string): KeyedList<T> {
  const [items, setItems] = useState<T[] | null>(null);
  const [editor, setEditor] = useState<EditorState<T>>(CLOSED);
  const mounted = useRef(false);
  // Only the latest request's answer is shown; an older one that arrives late is dropped.
  const latestLoad = useRef(0);
  // One save at a time: a second Enter while the first save is on its way sends nothing.
  const saving = useRef(false);
  const loadRef = useRef(load);
  loadRef.current = load;
  const keyRef = useRef(keyOf);
  keyRef.current = keyOf;

  const reload = useCallback(() => {
    const ticket = ++latestLoad.current;
    void loadRef.current().then((answer) => {
      if (mounted.current && ticket === latestLoad.current) setItems(answer);
    });
  }, []);

  useEffect(() => {
    mounted.current = true;
    reload();
    return () => {
      mounted.current = false;
    };
  }, [reload]);

  const commit = useCallback(
    (send: () => Promise<unknown>) => {
      if (saving.current) return;
      saving.current = true;
      void send()
        .catch(() => undefined)
        .then(() => {
          saving.current = false;
          if (!mounted.current) return;
          setEditor(CLOSED);
          reload();
        });
    },
    [reload],
  );

  const change = useCallback(
    (send: () => Promise<unknown>, closing?: T) => {
      if (closing !== undefined) {
        const key = keyRef.current(closing);
        setEditor((state) => (state.mode === 'editing' && keyRef.current(state.item) === key ? CLOSED : state));
      }
      void send()
        .catch(() => undefined)
        .then(() => {
          if (mounted.current) reload();
        });
    },
    [reload],
  );

  return {
    items,
    editor,
    toggleAdding: () => setEditor(toggledAdding),
    openEditor: (item: T) => setEditor((state) => openedFor(state, item, keyRef.current)),
    closeEditor: () => setEditor(CLOSED),
    commit,
    commitEditor: (add, update) => {
      const item = editor.mode === 'editing' ? editor.item : null;
      commit(() => (item === null ? add() : update(item)));
    },
    change,
  };
}
