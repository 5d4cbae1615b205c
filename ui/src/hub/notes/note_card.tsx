import { useState, type CSSProperties } from 'react';

import type { Note } from '../../bridge/types';
import { Icon } from '../../design/icons';
import { useLanguage, useTexts } from '../../texts/providers';
import { Card } from '../components/card';
import { ConfirmButton } from '../components/confirm_button';
import { iconButtonStyle } from '../tasks/field_style';
import { themeVars } from '../theme';
import { noteDate, type TagColors } from './notes_view';

const clamp = (lines: number): CSSProperties => ({
  display: '-webkit-box',
  WebkitBoxOrient: 'vertical',
  WebkitLineClamp: lines,
  overflow: 'hidden',
});

export function TagChip({ tag, colors }: { tag: string; colors: TagColors }) {
  return (
    <span
      data-tag-chip=""
      style={{
        maxWidth: 140,
        overflow: 'hidden',
        textOverflow: 'ellipsis',
        whiteSpace: 'nowrap',
        padding: '2px 8px',
        borderRadius: 999,
        fontSize: 11.5,
        fontWeight: 600,
        background: colors.soft,
        border: `1px solid ${colors.softBorder}`,
        color: colors.deep,
      }}
    >
      {tag}
    </span>
  );
}

export interface NoteCardProps {
  note: Note;
  tagColors: TagColors | null;
  onOpen: () => void;
  onCopy: () => void;
  onRemove: () => void;
}

// One note in the grid: title, two lines of text, date and tag; copy and delete while hovered.
export function NoteCard({ note, tagColors, onOpen, onCopy, onRemove }: NoteCardProps) {
  const texts = useTexts().notes;
  const language = useLanguage();
  const [hovered, setHovered] = useState(false);
  return (
    <div
      data-note-card={note.id}
      onMouseEnter={() => setHovered(true)}
      onMouseLeave={() => setHovered(false)}
      style={{ position: 'relative' }}
    >
      <Card onClick={onOpen} ariaLabel={texts.openNoteAria} padding={16} style={{ height: '100%', boxSizing: 'border-box', display: 'flex', flexDirection: 'column', gap: 6 }}>
        <div
          style={{
            ...clamp(1),
            wordBreak: 'break-all',
            paddingRight: hovered ? 64 : 0,
            fontSize: 14.5,
            fontWeight: 600,
            color: note.title ? themeVars.textStrong : themeVars.textFaint,
          }}
        >
          {note.title || texts.untitled}
        </div>
        <div
          style={{
            ...clamp(2),
            whiteSpace: 'pre-wrap',
            overflowWrap: 'anywhere',
            minHeight: 38,
            fontSize: 13,
            lineHeight: 1.45,
            color: note.text ? themeVars.textMuted : themeVars.textFaint,
          }}
        >
          {note.text || texts.emptyNote}
        </div>
        <div style={{ marginTop: 'auto', paddingTop: 4, display: 'flex', alignItems: 'center', gap: 8, minHeight: 22 }}>
          <span style={{ fontSize: 12, color: themeVars.textFaint }}>{noteDate(note.updated_ts, language)}</span>
          {note.tag && tagColors && <TagChip tag={note.tag} colors={tagColors} />}
        </div>
      </Card>
      {hovered && (
        // Neither button opens the note.
        <span
          onClick={(event) => event.stopPropagation()}
          onKeyDown={(event) => event.stopPropagation()}
          // On the card's own background, so an armed delete covers the title instead of mixing with it.
          style={{
            position: 'absolute',
            top: 8,
            right: 8,
            display: 'inline-flex',
            alignItems: 'center',
            gap: 4,
            padding: 2,
            borderRadius: 10,
            background: themeVars.cardBgSubtle,
          }}
        >
          <button type="button" title={texts.copy} aria-label={texts.copy} onClick={onCopy} style={iconButtonStyle(28)}>
            <Icon name="copy" size={14} />
          </button>
          <ConfirmButton confirmLabel={texts.deleteIt} onConfirm={onRemove}>
            <Icon name="close" size={13} style={{ display: 'block' }} />
          </ConfirmButton>
        </span>
      )}
    </div>
  );
}

// The dashed card at the end of the grid that starts a new note.
export function NewNoteCard({ onClick }: { onClick: () => void }) {
  const texts = useTexts().notes;
  const [hovered, setHovered] = useState(false);
  return (
    <button
      type="button"
      aria-label={texts.addNewNoteAria}
      data-new-note-card=""
      onClick={onClick}
      onMouseEnter={() => setHovered(true)}
      onMouseLeave={() => setHovered(false)}
      style={{
        minHeight: 130,
        display: 'flex',
        alignItems: 'center',
        justifyContent: 'center',
        gap: 8,
        borderRadius: 16,
        border: `1.5px dashed ${hovered ? themeVars.accent : themeVars.borderStrong}`,
        background: 'transparent',
        color: hovered ? themeVars.ctaText : themeVars.textMuted,
        fontFamily: 'inherit',
        fontSize: 13.5,
        fontWeight: 600,
        cursor: 'pointer',
        transition: 'border-color 120ms ease, color 120ms ease',
      }}
    >
      <Icon name="plus" size={16} />
      {texts.newNote}
    </button>
  );
}
