// The snippets: trigger phrases that Kovi replaces by a longer text, in dictation or typed.
import { useState, type KeyboardEvent, type SyntheticEvent } from 'react';

import { addSnippet, getSnippets, removeSnippet, updateSnippet } from '../../bridge/commands';
import type { SnippetEntry } from '../../bridge/types';
import { tokenFonts } from '../../design/tokens';
import { Icon } from '../../design/icons';
import { useTexts } from '../../texts/providers';
import { Callout } from '../components/callout';
import { CommandTipFrame } from '../components/command_tip_frame';
import { ConfirmButton } from '../components/confirm_button';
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
import { searchSnippets, snippetDraft, snippetKey } from './snippet_entry';

// A card shows at most this many lines of its expansion; the editor shows it whole.
export const EXPANSION_LINES = 5;

export function SnippetsPage({ onOpenCommands }: { onOpenCommands: () => void }) {
  const texts = useTexts().snippets;
  const list = useKeyedList(getSnippets, snippetKey);

  const save = (triggerText: string, expansionText: string) => {
    const draft = snippetDraft(triggerText, expansionText);
    if (draft === null) return;
    list.commitEditor(
      () => addSnippet(draft.trigger, draft.expansion),
      (old) => updateSnippet(old.trigger, draft.trigger, draft.expansion),
    );
  };

  return (
    <KeyedListPage
      page="snippets"
      title={texts.pageTitle}
      sub={texts.pageSub}
      addLabel={texts.addSnippet}
      searchPlaceholder={texts.searchPlaceholder}
      tip={<SnippetsTip onOpenCommands={onOpenCommands} />}
      list={list}
      keyOf={snippetKey}
      search={searchSnippets}
      emptyMessage={(query, noRecords) => (noRecords ? texts.emptyNoSnippets : texts.noMatches(query))}
      editor={(snippet) => <SnippetEditor snippet={snippet} onSave={save} onCancel={list.closeEditor} />}
    >
      {(shown) => (
        // Each card is one line of the columns' flow: with the default two-line orphans and widows a
        // column could not end after a single card, and a few cards would crowd into the first column.
        <div data-snippet-cards="" style={{ columnWidth: 260, columnGap: 16, orphans: 1, widows: 1 }}>
          {shown.map((snippet) => (
            <SnippetCard
              key={snippet.trigger}
              snippet={snippet}
              onEdit={() => list.openEditor(snippet)}
              onRemove={() => list.change(() => removeSnippet(snippet.trigger), snippet)}
            />
          ))}
        </div>
      )}
    </KeyedListPage>
  );
}

function SnippetsTip({ onOpenCommands }: { onOpenCommands: () => void }) {
  const texts = useTexts().snippets;
  const bright = themeVars.successBright;
  const strong = { fontWeight: 600, color: themeVars.textStrong } as const;
  return (
    <CommandTipFrame storageKey="snippets-voice-tip" onOpenCommands={onOpenCommands}>
      {(mode) => (
        <>
          <div>
            <div style={strong}>{mode === 'voice' ? texts.saveASnippet : texts.useASavedSnippet}</div>
            <div>
              <QuotedText text={mode === 'voice' ? texts.trySayingSnippet : texts.tryTypingSnippet} />
            </div>
          </div>
          <Callout tone="success" title={texts.exampleTitle}>
            <div style={{ fontSize: 13, lineHeight: 1.55, color: themeVars.textBody }}>
              <div>
                <span style={strong}>{texts.triggerPhraseLabel}</span> <QuotedText text={texts.exampleTrigger} color={bright} />
              </div>
              <div>
                <span style={strong}>{texts.expansionTitle}</span> <QuotedText text={texts.exampleExpansion} color={bright} />
              </div>
              <div>
                <QuotedText text={texts.youSayExample} color={bright} />
              </div>
              <div>
                <QuotedText text={texts.koviWritesExample} color={bright} />
              </div>
            </div>
          </Callout>
          <Callout tone="caution" title={texts.tipTitle}>
            <div style={{ fontSize: 13, lineHeight: 1.55, color: themeVars.textBody }}>
              {texts.tipPrefix}{' '}
              <b>
                <QuotedText text={texts.tipBoldGood} />
              </b>{' '}
              {texts.tipMiddle}{' '}
              <b>
                <QuotedText text={texts.tipBoldBad} />
              </b>
            </div>
          </Callout>
        </>
      )}
    </CommandTipFrame>
  );
}

interface SnippetEditorProps {
  // Null while adding.
  snippet: SnippetEntry | null;
  onSave: (triggerText: string, expansionText: string) => void;
  onCancel: () => void;
}

function SnippetEditor({ snippet, onSave, onCancel }: SnippetEditorProps) {
  const texts = useTexts().snippets;
  const [trigger, setTrigger] = useState(snippet?.trigger ?? '');
  const [expansion, setExpansion] = useState(snippet?.expansion ?? '');
  const first = useFocusOnOpen<HTMLInputElement>();
  const onTriggerKey = saveOnEnter(() => onSave(trigger, expansion));
  // Enter alone is a new line of the expansion; with Ctrl (or Command) it saves.
  const onExpansionKey = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key !== 'Enter' || event.nativeEvent.isComposing || !(event.ctrlKey || event.metaKey)) return;
    event.preventDefault();
    onSave(trigger, expansion);
  };

  return (
    <EditorCard
      title={snippet === null ? texts.addSnippetTitle : texts.editSnippetTitle}
      saveLabel={snippet === null ? texts.addSnippetButton : texts.saveChanges}
      cancelLabel={texts.cancel}
      onSave={() => onSave(trigger, expansion)}
      onCancel={onCancel}
      note={texts.saveHint}
    >
      <EditorField label={texts.triggerPhraseFieldLabel} hint={texts.triggerPhraseHint}>
        <input
          ref={first}
          data-field="trigger"
          value={trigger}
          placeholder={texts.triggerPhrasePlaceholder}
          onChange={(event) => setTrigger(event.target.value)}
          onKeyDown={onTriggerKey}
          style={editorInputStyle}
        />
      </EditorField>
      <EditorField label={texts.expansionFieldLabel} hint={texts.expansionHint}>
        <textarea
          data-field="expansion"
          rows={3}
          value={expansion}
          placeholder={texts.expansionPlaceholder}
          onChange={(event) => setExpansion(event.target.value)}
          onKeyDown={onExpansionKey}
          style={{ ...editorInputStyle, resize: 'vertical', lineHeight: 1.45 }}
        />
      </EditorField>
    </EditorCard>
  );
}

// Keeps a click or key press on the delete control from reaching the card, which would open the editor.
const keepFromCard = (event: SyntheticEvent) => event.stopPropagation();

function SnippetCard({ snippet, onEdit, onRemove }: { snippet: SnippetEntry; onEdit: () => void; onRemove: () => void }) {
  const texts = useTexts().snippets;
  const reveal = useRevealOnHover();
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.target !== event.currentTarget) return;
    if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      onEdit();
    }
  };
  return (
    <div
      data-snippet-card={snippet.trigger}
      role="button"
      tabIndex={0}
      aria-label={texts.edit}
      onClick={onEdit}
      onKeyDown={onKeyDown}
      {...reveal.handlers}
      style={{
        position: 'relative',
        breakInside: 'avoid',
        // A card of its own box, so the columns never split it and its margin stays with it.
        display: 'inline-block',
        width: '100%',
        verticalAlign: 'top',
        marginBottom: 12,
        padding: '14px 16px',
        borderRadius: 12,
        background: themeVars.cardBgSubtle,
        boxShadow: themeVars.shadowSoft,
        cursor: 'pointer',
      }}
    >
      <div
        data-field="trigger"
        style={{
          // Room for the delete control in the corner.
          paddingRight: 36,
          fontFamily: tokenFonts.mono,
          fontSize: 14,
          fontWeight: 700,
          color: themeVars.accentBright,
          overflowWrap: 'anywhere',
        }}
      >
        "{snippet.trigger}"
      </div>
      <div
        data-field="expansion"
        style={{
          marginTop: 6,
          fontSize: 13,
          lineHeight: 1.45,
          color: themeVars.textMuted,
          whiteSpace: 'pre-wrap',
          overflowWrap: 'anywhere',
          display: '-webkit-box',
          WebkitBoxOrient: 'vertical',
          WebkitLineClamp: EXPANSION_LINES,
          overflow: 'hidden',
        }}
      >
        {snippet.expansion}
      </div>
      <div
        data-remove=""
        onClick={keepFromCard}
        onKeyDown={keepFromCard}
        style={{
          ...revealStyle(reveal.shown),
          position: 'absolute',
          top: 8,
          right: 8,
          // Armed, the control is wider than the corner: it covers the trigger rather than mixing with it.
          borderRadius: 10,
          background: themeVars.cardBgSubtle,
        }}
      >
        <ConfirmButton confirmLabel={texts.deleteIt} onConfirm={onRemove}>
          <Icon name="close" size={13} style={{ display: 'block' }} />
        </ConfirmButton>
      </div>
    </div>
  );
}
