import { useRef, useState, type CSSProperties } from 'react';

import { commitTrimmedText } from '../../shared/settings_choices';
import { useTexts } from '../../texts/providers';
import { themeVars } from '../theme';

export interface EditableTextProps {
  text: string;
  onCommit: (text: string) => void;
  style?: CSSProperties;
}

// A task's text that turns into an input when clicked. Enter or leaving the input sends the trimmed text
// when it is not empty and differs; otherwise, and on Escape, the old text comes back.
export function EditableText({ text, onCommit, style }: EditableTextProps) {
  const texts = useTexts().tasks;
  const [draft, setDraft] = useState<string | null>(null);
  // Set once the edit has ended, so the blur that follows Enter or Escape does not end it twice.
  const ended = useRef(false);

  const begin = () => {
    ended.current = false;
    setDraft(text);
  };
  const end = (commit: boolean) => {
    if (ended.current || draft === null) return;
    ended.current = true;
    if (commit) {
      const { text: trimmed, changed } = commitTrimmedText(draft, text);
      if (trimmed !== '' && changed) onCommit(trimmed);
    }
    setDraft(null);
  };

  if (draft === null) {
    return (
      <span
        role="button"
        tabIndex={0}
        title={texts.edit}
        onClick={begin}
        onKeyDown={(event) => {
          if (event.key === 'Enter') begin();
        }}
        style={{ cursor: 'text', overflowWrap: 'anywhere', ...style }}
      >
        {text}
      </span>
    );
  }
  return (
    <input
      autoFocus
      value={draft}
      onChange={(event) => setDraft(event.target.value)}
      onBlur={() => end(true)}
      onKeyDown={(event) => {
        if (event.key === 'Enter') end(true);
        else if (event.key === 'Escape') end(false);
      }}
      style={{
        width: '100%',
        boxSizing: 'border-box',
        padding: '3px 6px',
        margin: '-4px -7px',
        borderRadius: 7,
        border: `1px solid ${themeVars.accentSoftBorder}`,
        background: themeVars.pageBg,
        color: themeVars.textStrong,
        fontFamily: 'inherit',
        fontSize: 'inherit',
        outline: 'none',
      }}
    />
  );
}
