import { useRef, useState, type KeyboardEvent } from 'react';

import { themeVars } from '../theme';
import { FIELD_STYLE } from './modal_frame';

export interface NameEditorProps {
  name: string;
  title: string;
  placeholder: string;
  // Called with the trimmed new name, only when it is not empty and differs from the name.
  onRename: (name: string) => void;
}

// A card's name; a click turns it into a field. Enter or leaving the field commits, Escape gives up.
// Clicks and keys inside never reach the card, so editing does not open the document.
export function NameEditor({ name, title, placeholder, onRename }: NameEditorProps) {
  const [draft, setDraft] = useState<string | null>(null);
  // Closing by Enter removes the field, which may still report a blur: commit once.
  const closed = useRef(false);

  const open = () => {
    closed.current = false;
    setDraft(name);
  };
  const finish = (commit: boolean) => {
    if (closed.current || draft === null) return;
    closed.current = true;
    setDraft(null);
    const trimmed = draft.trim();
    if (commit && trimmed !== '' && trimmed !== name) onRename(trimmed);
  };
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    event.stopPropagation();
    if (event.key === 'Enter') finish(true);
    else if (event.key === 'Escape') finish(false);
  };

  if (draft === null) {
    return (
      <div
        data-name=""
        title={title}
        onClick={(event) => {
          event.stopPropagation();
          open();
        }}
        style={{
          fontSize: 14,
          fontWeight: 600,
          color: themeVars.textStrong,
          overflow: 'hidden',
          textOverflow: 'ellipsis',
          whiteSpace: 'nowrap',
          cursor: 'text',
        }}
      >
        {name}
      </div>
    );
  }
  return (
    <input
      autoFocus
      value={draft}
      placeholder={placeholder}
      onChange={(event) => setDraft(event.target.value)}
      onKeyDown={onKeyDown}
      onKeyUp={(event) => event.stopPropagation()}
      onClick={(event) => event.stopPropagation()}
      onBlur={() => finish(true)}
      style={{ ...FIELD_STYLE, padding: '4px 8px', fontSize: 14, fontWeight: 600 }}
    />
  );
}
