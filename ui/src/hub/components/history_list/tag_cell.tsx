import type { KeyboardEvent } from 'react';

import { useTexts } from '../../../texts/providers';
import { themeVars } from '../../theme';
import { tagToCommit } from './commits';
import { useInlineDraft } from './inline_draft';

export interface TagCellProps {
  tag: string | null;
  // The row is hovered or focused: only then does an untagged entry offer "+ Tag".
  rowActive: boolean;
  // Called with the new tag (null clears it) only when the committed value differs from the old one.
  onCommit: (tag: string | null) => void;
  // Suggestions offered while typing, and the id of their list.
  suggestions?: readonly string[];
  suggestionsId?: string;
}

const CHIP_WIDTH = 68;

// An entry's tag: a chip that opens a small editor, or a dashed "+ Tag" while the row is active. Enter
// or leaving the field commits; Escape puts the old tag back and closes.
export function TagCell({ tag, rowActive, onCommit, suggestions, suggestionsId }: TagCellProps) {
  const texts = useTexts().home;
  const { draft, setDraft, field, open: openWith, close } = useInlineDraft<HTMLInputElement>((typed) => {
    const next = tagToCommit(tag, typed);
    if (next !== undefined) onCommit(next);
  });
  const open = () => openWith(tag ?? '');
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      close(true);
    } else if (event.key === 'Escape') {
      close(false);
    }
  };

  if (draft !== null) {
    const listId = suggestions && suggestions.length > 0 ? suggestionsId : undefined;
    return (
      <>
        <input
          ref={field}
          data-tag-editor=""
          autoFocus
          value={draft}
          placeholder={texts.tagPlaceholder}
          list={listId}
          onChange={(event) => setDraft(event.target.value)}
          onKeyDown={onKeyDown}
          onBlur={() => close(true)}
          style={{
            width: CHIP_WIDTH,
            height: 22,
            padding: '0 6px',
            borderRadius: 6,
            border: `1px solid ${themeVars.accentSoftBorder}`,
            background: themeVars.raised,
            color: themeVars.textBody,
            fontFamily: 'inherit',
            fontSize: 11.5,
            outline: 'none',
          }}
        />
        {listId && (
          <datalist id={listId}>
            {suggestions!.map((suggestion) => (
              <option key={suggestion} value={suggestion} />
            ))}
          </datalist>
        )}
      </>
    );
  }

  if (tag !== null && tag !== '') {
    return (
      <button
        type="button"
        data-tag-chip=""
        title={texts.editTag}
        onClick={open}
        style={{
          maxWidth: CHIP_WIDTH,
          overflow: 'hidden',
          textOverflow: 'ellipsis',
          whiteSpace: 'nowrap',
          padding: '2px 8px',
          borderRadius: 999,
          border: 'none',
          background: themeVars.accentSoft,
          color: themeVars.accent,
          fontFamily: 'inherit',
          fontSize: 11,
          fontWeight: 600,
          cursor: 'pointer',
          textAlign: 'left',
        }}
      >
        {tag}
      </button>
    );
  }

  return (
    <button
      type="button"
      data-add-tag=""
      onClick={open}
      style={{
        visibility: rowActive ? 'visible' : 'hidden',
        padding: '1px 7px',
        borderRadius: 999,
        border: `1px dashed ${themeVars.borderStrong}`,
        background: 'transparent',
        color: themeVars.textMuted,
        fontFamily: 'inherit',
        fontSize: 11,
        cursor: 'pointer',
        whiteSpace: 'nowrap',
      }}
    >
      {texts.addTag}
    </button>
  );
}
