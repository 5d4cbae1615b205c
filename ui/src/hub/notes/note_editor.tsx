import { useEffect, useLayoutEffect, useRef, useState } from 'react';

import { setNoteTag, setNoteTitle, updateNote } from '../../bridge/commands';
import type { Note } from '../../bridge/types';
import { Icon } from '../../design/icons';
import { useTexts } from '../../texts/providers';
import { Card } from '../components/card';
import { ConfirmButton } from '../components/confirm_button';
import { HubButton } from '../components/hub_button';
import { iconButtonStyle } from '../tasks/field_style';
import { themeVars } from '../theme';
import { useAutosavedField } from './autosave';
import { tagColors, wordCount } from './notes_view';
import { useCopiedMark, writeClipboard } from './clipboard';

// The text area is at least this high, and otherwise reaches down to this far above the window's edge.
const TEXT_LEAST_HEIGHT = 420;
const TEXT_BOTTOM_SPACE = 36;
const REMEASURE_MS = 2_000;

export interface NoteEditorProps {
  note: Note;
  // The tags of all notes, sorted.
  tags: readonly string[];
  onBack: (title: string, text: string) => void;
  onRemove: () => void;
  // Receives the saves sent when the editor goes away, so the next list load can wait for them.
  trackWrite: (write: Promise<unknown>) => void;
}

// The full-width editor of one note. Its fields start from the note as it was when opened; later loads
// of the list never overwrite what is being typed.
export function NoteEditor({ note, tags, onBack, onRemove, trackWrite }: NoteEditorProps) {
  const texts = useTexts().notes;
  const id = note.id;
  const title = useAutosavedField(note.title, (value) => setNoteTitle(id, value), trackWrite);
  const text = useAutosavedField(note.text, (value) => updateNote(id, value), trackWrite);
  const tag = useAutosavedField(
    note.tag ?? '',
    (value) => setNoteTag(id, value.trim() === '' ? null : value.trim()),
    trackWrite,
  );
  const [copied, markCopied] = useCopiedMark();
  const area = useRef<HTMLTextAreaElement>(null);
  const [leastHeight, setLeastHeight] = useState(TEXT_LEAST_HEIGHT);

  useLayoutEffect(() => {
    const node = area.current;
    if (!node) return;
    node.focus();
    node.setSelectionRange(node.value.length, node.value.length);
  }, []);

  useEffect(() => {
    const measure = () => {
      const node = area.current;
      if (!node) return;
      const top = node.getBoundingClientRect().top;
      setLeastHeight(Math.max(TEXT_LEAST_HEIGHT, Math.round(window.innerHeight - top - TEXT_BOTTOM_SPACE)));
    };
    measure();
    window.addEventListener('resize', measure);
    const timer = setInterval(measure, REMEASURE_MS);
    return () => {
      window.removeEventListener('resize', measure);
      clearInterval(timer);
    };
  }, []);

  const words = wordCount(text.value);
  const saved = text.saved;
  const trimmedTag = tag.value.trim();
  const pill = trimmedTag === '' ? null : tagColors(trimmedTag, tags);
  const dot = <span style={{ color: themeVars.textFaint }}>·</span>;

  return (
    <div data-note-editor={id} style={{ display: 'flex', flexDirection: 'column', gap: 14 }}>
      {/* Too narrow for all of it (the smallest window, longer Spanish words), copy and delete take a line of their own. */}
      <div style={{ display: 'flex', flexWrap: 'wrap', alignItems: 'center', gap: 10, fontSize: 13, color: themeVars.textMuted, whiteSpace: 'nowrap' }}>
        <button
          type="button"
          data-back=""
          onClick={() => onBack(title.value, text.value)}
          style={{ border: 'none', background: 'none', padding: 0, font: 'inherit', fontWeight: 600, color: themeVars.textBody, cursor: 'pointer' }}
        >
          {texts.backToNotes}
        </button>
        {dot}
        <span data-word-count="">{texts.wordsCount(words)}</span>
        {dot}
        <span data-save-status={saved ? 'saved' : 'saving'} style={{ color: saved ? themeVars.textFaint : themeVars.ctaText }}>
          {saved ? texts.saved : texts.saving}
        </span>
        <span style={{ marginLeft: 'auto', display: 'flex', alignItems: 'center', gap: 10 }}>
          <HubButton
            variant="ghost"
            size="sm"
            disabled={text.value === ''}
            onClick={() => {
              void writeClipboard(text.value).then((written) => {
                if (written) markCopied();
              });
            }}
            style={{ display: 'inline-flex', alignItems: 'center', gap: 6, opacity: text.value === '' ? 0.5 : 1 }}
          >
            <Icon name={copied ? 'check' : 'copy'} size={13} />
            {copied ? texts.copied : texts.copy}
          </HubButton>
          <ConfirmButton confirmLabel={texts.deleteIt} onConfirm={onRemove}>
            <span style={{ display: 'inline-flex', alignItems: 'center', gap: 6 }}>
              <Icon name="close" size={13} />
              {texts.delete}
            </span>
          </ConfirmButton>
        </span>
      </div>
      <Card padding={0}>
        <div style={{ padding: '18px 22px 0', display: 'flex', flexDirection: 'column', gap: 10 }}>
          <input
            value={title.value}
            placeholder={texts.titlePlaceholder}
            onChange={(event) => title.change(event.target.value)}
            data-title=""
            style={{
              border: 'none',
              outline: 'none',
              background: 'transparent',
              padding: 0,
              fontFamily: 'inherit',
              fontSize: 19,
              fontWeight: 600,
              color: themeVars.textStrong,
            }}
          />
          <div style={{ display: 'flex', alignItems: 'center', gap: 4 }}>
            <input
              value={tag.value}
              placeholder={texts.tagPlaceholder}
              onChange={(event) => tag.change(event.target.value)}
              data-tag=""
              size={Math.max(tag.value.length, texts.tagPlaceholder.length) + 1}
              style={{
                minWidth: 110,
                maxWidth: 260,
                boxSizing: 'border-box',
                padding: '3px 10px',
                borderRadius: 999,
                outline: 'none',
                fontFamily: 'inherit',
                fontSize: 12,
                fontWeight: 600,
                ...(pill
                  ? { background: pill.soft, border: `1px solid ${pill.softBorder}`, color: pill.deep }
                  : { background: 'transparent', border: `1px solid ${themeVars.borderStrong}`, color: themeVars.textBody }),
              }}
            />
            {trimmedTag !== '' && (
              <button
                type="button"
                title={texts.ariaRemoveTag}
                aria-label={texts.ariaRemoveTag}
                onClick={() => tag.change('')}
                style={iconButtonStyle(22)}
              >
                <Icon name="close" size={12} />
              </button>
            )}
          </div>
        </div>
        <textarea
          ref={area}
          value={text.value}
          placeholder={texts.startDictatingPlaceholder}
          spellCheck={false}
          onChange={(event) => text.change(event.target.value)}
          style={{
            display: 'block',
            width: '100%',
            boxSizing: 'border-box',
            minHeight: leastHeight,
            resize: 'vertical',
            padding: '14px 22px 22px',
            border: 'none',
            outline: 'none',
            background: 'transparent',
            fontFamily: 'inherit',
            fontSize: 15,
            lineHeight: 1.6,
            color: themeVars.textBody,
          }}
        />
      </Card>
    </div>
  );
}
