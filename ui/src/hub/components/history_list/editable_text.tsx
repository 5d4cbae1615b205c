import { useLayoutEffect, useRef, useState, type KeyboardEvent } from 'react';

import { useTexts } from '../../../texts/providers';
import { themeVars } from '../../theme';
import { textToCommit } from './commits';
import { linkStyle } from './controls';
import { useInlineDraft } from './inline_draft';

export interface EditableTextProps {
  text: string;
  // Lines shown before "Show more".
  lines: number;
  // Called with the trimmed new text only when it is not blank and differs from the old one.
  onCommit: (text: string) => void;
}

// An entry's text, clamped to a few lines, that turns into a six-row text area when clicked. Ctrl+Enter
// (Command+Enter) or leaving the area commits; Escape puts the text back and closes.
export function EditableText({ text, lines, onCommit }: EditableTextProps) {
  const texts = useTexts().home;
  const { draft, setDraft, field, open, close } = useInlineDraft<HTMLTextAreaElement>((typed) => {
    const next = textToCommit(text, typed);
    if (next !== undefined) onCommit(next);
  });
  // The expansion belongs to the text it was opened for: an edited text starts clamped again.
  const [expandedFor, setExpandedFor] = useState<string | null>(null);
  const expanded = expandedFor === text;
  const [overflows, setOverflows] = useState(false);
  const shown = useRef<HTMLDivElement | null>(null);
  const editing = draft !== null;

  useLayoutEffect(() => {
    const node = shown.current;
    // Only a clamped text can tell whether it overflows; an expanded one keeps its link.
    if (!node || expanded) return;
    setOverflows(node.scrollHeight > node.clientHeight + 1);
  }, [text, editing, expanded]);

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key === 'Enter' && (event.ctrlKey || event.metaKey)) {
      event.preventDefault();
      close(true);
    } else if (event.key === 'Escape') {
      close(false);
    }
  };

  if (editing) {
    return (
      <textarea
        ref={field}
        data-text-editor=""
        autoFocus
        rows={6}
        value={draft}
        onChange={(event) => setDraft(event.target.value)}
        onKeyDown={onKeyDown}
        onBlur={() => close(true)}
        style={{
          width: '100%',
          resize: 'vertical',
          padding: '8px 10px',
          borderRadius: 9,
          border: `1px solid ${themeVars.accentSoftBorder}`,
          background: themeVars.raised,
          color: themeVars.textBody,
          fontFamily: 'inherit',
          fontSize: 13.5,
          lineHeight: 1.5,
          outline: 'none',
        }}
      />
    );
  }

  return (
    <div>
      <div
        ref={shown}
        data-entry-text=""
        title={texts.editTextHint}
        onClick={() => open(text)}
        style={{
          fontSize: 13.5,
          lineHeight: 1.5,
          color: themeVars.textBody,
          whiteSpace: 'pre-wrap',
          overflowWrap: 'anywhere',
          cursor: 'text',
          ...(expanded
            ? {}
            : { display: '-webkit-box', WebkitBoxOrient: 'vertical', WebkitLineClamp: lines, overflow: 'hidden' }),
        }}
      >
        {text}
      </div>
      {overflows && (
        <button
          type="button"
          data-show-more=""
          onClick={() => setExpandedFor(expanded ? null : text)}
          style={{ ...linkStyle, fontSize: 11.5, fontWeight: 600, marginTop: 3 }}
        >
          {expanded ? texts.showLess : texts.showMore}
        </button>
      )}
    </div>
  );
}
