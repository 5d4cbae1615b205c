// The dictionary: the spellings speech recognition gets wrong, each with the forms it may hear instead.
import { useEffect, useRef, useState, type KeyboardEvent } from 'react';

import { addDictionaryEntry, getDictionary, removeDictionaryEntry, updateDictionaryEntry } from '../../bridge/commands';
import type { DictionaryEntry } from '../../bridge/types';
import { Icon } from '../../design/icons';
import { useTexts } from '../../texts/providers';
import { Callout } from '../components/callout';
import { Card } from '../components/card';
import { CollapsibleTip } from '../components/collapsible_tip';
import { editorCardKey, useKeyedList } from '../components/keyed_list';
import {
  EditorCard,
  EditorField,
  editorInputStyle,
  EmptyListCard,
  ListPageColumn,
  ListPageHeader,
  revealStyle,
  SearchBox,
  useRevealOnHover,
  ViewAllCommandsLine,
} from '../components/list_editor';
import { QuotedText } from '../components/quoted_text';
import { themeVars } from '../theme';
import { dictionaryDraft, dictionaryKey, joinMishears, searchDictionary } from './dictionary_entry';

const SPELLING_COLUMN = 175;

export function DictionaryPage({ onOpenCommands }: { onOpenCommands: () => void }) {
  const texts = useTexts().dictionary;
  const list = useKeyedList(getDictionary, dictionaryKey);
  const [query, setQuery] = useState('');
  const { editor } = list;

  const save = (correctText: string, mishearsText: string) => {
    const draft = dictionaryDraft(correctText, mishearsText);
    if (draft === null) return;
    if (editor.mode === 'editing') {
      const oldCorrect = editor.item.correct;
      list.commit(() => updateDictionaryEntry(oldCorrect, draft.correct, draft.mishears));
    } else {
      list.commit(() => addDictionaryEntry(draft.correct, draft.mishears));
    }
  };

  const shown = list.items === null ? null : searchDictionary(list.items, query);

  return (
    <ListPageColumn page="dictionary">
      <ListPageHeader title={texts.pageTitle} sub={texts.pageSub} addLabel={texts.addNewEntry} onAdd={list.toggleAdding} />
      <DictionaryTip onOpenCommands={onOpenCommands} />
      <SearchBox placeholder={texts.searchPlaceholder} value={query} onChange={setQuery} />
      {editor.mode !== 'closed' && (
        <DictionaryEditor
          key={editorCardKey(editor, dictionaryKey)}
          entry={editor.mode === 'editing' ? editor.item : null}
          onSave={save}
          onCancel={list.closeEditor}
        />
      )}
      {list.items !== null && shown !== null && (
        <DictionaryList
          entries={shown}
          emptyMessage={list.items.length === 0 ? texts.emptyNoWords : texts.noMatches(query)}
          onEdit={list.openEditor}
          onRemove={(entry) => list.change(() => removeDictionaryEntry(entry.correct), entry)}
        />
      )}
    </ListPageColumn>
  );
}

function DictionaryTip({ onOpenCommands }: { onOpenCommands: () => void }) {
  const all = useTexts();
  const texts = all.dictionary;
  const bright = themeVars.successBright;
  return (
    <CollapsibleTip tone="tip" title={all.tasks.voiceCommands} icon="mic" storageKey="dictionary-voice-tip">
      <div style={{ display: 'flex', flexDirection: 'column', gap: 12, fontSize: 13, lineHeight: 1.5, color: themeVars.textBody }}>
        <div>{all.tasks.voiceModeHint}</div>
        <div>
          <div style={{ fontWeight: 600, color: themeVars.textStrong }}>{texts.addAMishear}</div>
          <div>
            <QuotedText text={texts.trySayingDictionary} />
          </div>
        </div>
        <Callout tone="success" title={texts.exampleTitle}>
          <div style={{ fontSize: 13, lineHeight: 1.55, color: themeVars.textBody }}>
            <div>
              {texts.teachPrefix} <span style={{ color: bright }}>{texts.teachMishear}</span> {texts.teachMiddle}{' '}
              <span style={{ color: bright }}>{texts.teachCorrect}</span>
            </div>
            <div style={{ color: bright }}>{texts.youSayExample}</div>
            <div style={{ color: bright }}>{texts.koviWritesExample}</div>
          </div>
        </Callout>
        <ViewAllCommandsLine onOpenCommands={onOpenCommands} />
      </div>
    </CollapsibleTip>
  );
}

interface DictionaryEditorProps {
  // Null while adding.
  entry: DictionaryEntry | null;
  onSave: (correctText: string, mishearsText: string) => void;
  onCancel: () => void;
}

function DictionaryEditor({ entry, onSave, onCancel }: DictionaryEditorProps) {
  const texts = useTexts().dictionary;
  const [correct, setCorrect] = useState(entry?.correct ?? '');
  const [mishears, setMishears] = useState(entry === null ? '' : joinMishears(entry.mishears));
  const first = useRef<HTMLInputElement>(null);
  useEffect(() => first.current?.focus(), []);

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key !== 'Enter' || event.nativeEvent.isComposing) return;
    event.preventDefault();
    onSave(correct, mishears);
  };

  return (
    <EditorCard
      title={entry === null ? texts.addEntryTitle : texts.editEntryTitle}
      saveLabel={entry === null ? texts.addEntryButton : texts.saveChanges}
      cancelLabel={texts.cancel}
      onSave={() => onSave(correct, mishears)}
      onCancel={onCancel}
    >
      <EditorField label={texts.correctSpellingLabel}>
        <input
          ref={first}
          data-field="correct"
          value={correct}
          placeholder={texts.correctSpellingPlaceholder}
          onChange={(event) => setCorrect(event.target.value)}
          onKeyDown={onKeyDown}
          style={editorInputStyle}
        />
      </EditorField>
      <EditorField label={texts.alternateSpellingsLabel}>
        <input
          data-field="mishears"
          value={mishears}
          placeholder={texts.alternateSpellingsPlaceholder}
          onChange={(event) => setMishears(event.target.value)}
          onKeyDown={onKeyDown}
          style={editorInputStyle}
        />
      </EditorField>
    </EditorCard>
  );
}

interface DictionaryListProps {
  entries: DictionaryEntry[];
  emptyMessage: string;
  onEdit: (entry: DictionaryEntry) => void;
  onRemove: (entry: DictionaryEntry) => void;
}

function DictionaryList({ entries, emptyMessage, onEdit, onRemove }: DictionaryListProps) {
  const texts = useTexts().dictionary;
  if (entries.length === 0) return <EmptyListCard message={emptyMessage} />;
  const heading = {
    fontSize: 11,
    fontWeight: 700,
    textTransform: 'uppercase',
    letterSpacing: 0.5,
    color: themeVars.accentDeep,
  } as const;
  return (
    <Card padding={8}>
      <div style={{ display: 'flex', gap: 16, padding: '8px 12px 6px' }}>
        <div style={{ ...heading, width: SPELLING_COLUMN, flexShrink: 0 }}>{texts.correctSpellingHeader}</div>
        <div style={heading}>{texts.koviMayHearHeader}</div>
      </div>
      <div data-dictionary-rows="">
        {entries.map((entry, index) => (
          <DictionaryRow
            key={entry.correct}
            entry={entry}
            last={index === entries.length - 1}
            onEdit={() => onEdit(entry)}
            onRemove={() => onRemove(entry)}
          />
        ))}
      </div>
    </Card>
  );
}

function DictionaryRow({ entry, last, onEdit, onRemove }: { entry: DictionaryEntry; last: boolean; onEdit: () => void; onRemove: () => void }) {
  const texts = useTexts().dictionary;
  const reveal = useRevealOnHover();
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      onEdit();
    }
  };
  return (
    <div
      data-dictionary-row={entry.correct}
      {...reveal.handlers}
      style={{
        display: 'flex',
        alignItems: 'center',
        gap: 8,
        padding: '10px 8px 10px 12px',
        borderBottom: last ? 'none' : `1px solid ${themeVars.border}`,
      }}
    >
      <div
        role="button"
        tabIndex={0}
        title={texts.edit}
        onClick={onEdit}
        onKeyDown={onKeyDown}
        style={{ flex: 1, minWidth: 0, display: 'flex', alignItems: 'baseline', gap: 16, cursor: 'pointer' }}
      >
        <div
          style={{
            width: SPELLING_COLUMN,
            flexShrink: 0,
            fontSize: 14,
            fontWeight: 600,
            color: themeVars.textStrong,
            overflowWrap: 'anywhere',
          }}
        >
          <span data-field="correct">{entry.correct}</span>
          {entry.auto && (
            <span data-auto="" title={texts.autoLearned} style={{ marginLeft: 6 }}>
              ✨
            </span>
          )}
        </div>
        <div
          data-field="mishears"
          style={{
            flex: 1,
            minWidth: 0,
            fontSize: 13.5,
            whiteSpace: 'nowrap',
            overflow: 'hidden',
            textOverflow: 'ellipsis',
            color: entry.mishears.length === 0 ? themeVars.textFaint : themeVars.textMuted,
          }}
        >
          {entry.mishears.length === 0 ? '—' : joinMishears(entry.mishears)}
        </div>
      </div>
      <button
        type="button"
        data-remove=""
        title={texts.remove}
        aria-label={texts.remove}
        onClick={onRemove}
        style={{
          ...revealStyle(reveal.shown),
          display: 'flex',
          padding: 4,
          border: 'none',
          borderRadius: 6,
          background: 'transparent',
          color: themeVars.textMuted,
          cursor: 'pointer',
        }}
      >
        <Icon name="close" size={15} />
      </button>
    </div>
  );
}
