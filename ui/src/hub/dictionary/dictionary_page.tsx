// The dictionary: the spellings speech recognition gets wrong, each with the forms it may hear instead.
import { useState, type KeyboardEvent } from 'react';

import { addDictionaryEntry, getDictionary, removeDictionaryEntry, updateDictionaryEntry } from '../../bridge/commands';
import type { DictionaryEntry } from '../../bridge/types';
import { Icon } from '../../design/icons';
import { useTexts } from '../../texts/providers';
import { Callout } from '../components/callout';
import { Card } from '../components/card';
import { CommandTipFrame } from '../components/command_tip_frame';
import { useKeyedList } from '../components/keyed_list';
import {
  EditorCard,
  EditorField,
  editorInputStyle,
  KeyedListPage,
  revealStyle,
  saveOnEnter,
  useFocusOnOpen,
  useRevealOnHover,
} from '../components/list_editor';
import { QuotedText } from '../components/quoted_text';
import { themeVars } from '../theme';
import { dictionaryDraft, dictionaryKey, joinMishears, searchDictionary } from './dictionary_entry';

const SPELLING_COLUMN = 175;

export function DictionaryPage({ onOpenCommands }: { onOpenCommands: () => void }) {
  const texts = useTexts().dictionary;
  const list = useKeyedList(getDictionary, dictionaryKey);

  const save = (correctText: string, mishearsText: string) => {
    const draft = dictionaryDraft(correctText, mishearsText);
    if (draft === null) return;
    list.commitEditor(
      () => addDictionaryEntry(draft.correct, draft.mishears),
      (old) => updateDictionaryEntry(old.correct, draft.correct, draft.mishears),
    );
  };

  return (
    <KeyedListPage
      page="dictionary"
      title={texts.pageTitle}
      sub={texts.pageSub}
      addLabel={texts.addNewEntry}
      searchPlaceholder={texts.searchPlaceholder}
      tip={<DictionaryTip onOpenCommands={onOpenCommands} />}
      list={list}
      keyOf={dictionaryKey}
      search={searchDictionary}
      emptyMessage={(query, noRecords) => (noRecords ? texts.emptyNoWords : texts.noMatches(query))}
      editor={(entry) => <DictionaryEditor entry={entry} onSave={save} onCancel={list.closeEditor} />}
    >
      {(shown) => (
        <DictionaryList
          entries={shown}
          onEdit={list.openEditor}
          onRemove={(entry) => list.change(() => removeDictionaryEntry(entry.correct), entry)}
        />
      )}
    </KeyedListPage>
  );
}

// Mishears are only taught by voice: the tip has no Voice/Typed switch.
function DictionaryTip({ onOpenCommands }: { onOpenCommands: () => void }) {
  const texts = useTexts().dictionary;
  const bright = themeVars.successBright;
  return (
    <CommandTipFrame storageKey="dictionary-voice-tip" onOpenCommands={onOpenCommands} voiceOnly>
      {() => (
        <>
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
        </>
      )}
    </CommandTipFrame>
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
  const first = useFocusOnOpen<HTMLInputElement>();
  const onKeyDown = saveOnEnter(() => onSave(correct, mishears));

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
  // At least one.
  entries: DictionaryEntry[];
  onEdit: (entry: DictionaryEntry) => void;
  onRemove: (entry: DictionaryEntry) => void;
}

function DictionaryList({ entries, onEdit, onRemove }: DictionaryListProps) {
  const texts = useTexts().dictionary;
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
