import { useRef, useState, type RefObject } from 'react';

export interface InlineDraft<E extends HTMLElement> {
  // Null while the field is closed.
  draft: string | null;
  setDraft: (draft: string) => void;
  field: RefObject<E | null>;
  open: (value: string) => void;
  // Closes the field once: a key that settles it is not followed by a second commit from its blur.
  close: (commit: boolean) => void;
}

// The draft of a value edited in place: opened with the current value, and closed by a key or by
// leaving the field, whichever comes first. `commit` gets what was typed and decides what to keep.
export function useInlineDraft<E extends HTMLElement>(commit: (typed: string) => void): InlineDraft<E> {
  const [draft, setDraft] = useState<string | null>(null);
  const settled = useRef(false);
  const field = useRef<E | null>(null);
  const open = (value: string) => {
    settled.current = false;
    setDraft(value);
  };
  const close = (commitTyped: boolean) => {
    if (settled.current || draft === null) return;
    settled.current = true;
    // A field removed while focused sends no blur, and the row would go on showing its actions.
    if (field.current === document.activeElement) field.current?.blur();
    const typed = draft;
    setDraft(null);
    if (commitTyped) commit(typed);
  };
  return { draft, setDraft, field, open, close };
}
