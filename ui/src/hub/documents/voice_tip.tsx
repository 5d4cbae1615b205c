import { useTexts } from '../../texts/providers';
import { Callout } from '../components/callout';
import { CollapsibleTip } from '../components/collapsible_tip';
import { CommandModeControl, useCommandMode } from '../components/command_mode';
import { QuotedText } from '../components/quoted_text';
import { themeVars } from '../theme';

// How to reach documents and templates by voice or typed command.
export function DocumentsVoiceTip({ onOpenCommands }: { onOpenCommands: () => void }) {
  const all = useTexts();
  const { tasks, documents, templates } = all;
  const [mode, setMode] = useCommandMode();
  const voice = mode === 'voice';

  const example = (label: string, phrase: string, note: string) => (
    <div style={{ marginTop: 12 }}>
      <div style={{ fontWeight: 600, color: themeVars.textStrong }}>{label}</div>
      <div style={{ marginTop: 3 }}>
        <QuotedText text={phrase} />
      </div>
      <div style={{ marginTop: 3, fontSize: 12.5, color: themeVars.textMuted }}>{note}</div>
    </div>
  );

  return (
    <CollapsibleTip tone="tip" title={tasks.voiceCommands} storageKey="documents-voice-tip" icon="mic">
      <div style={{ fontSize: 13, lineHeight: 1.5, color: themeVars.textBody }}>
        <CommandModeControl mode={mode} onChange={setMode} />
        <div style={{ marginTop: 10 }}>{voice ? tasks.voiceModeHint : tasks.typedModeHint}</div>
        {!voice && <div style={{ marginTop: 4, fontSize: 12.5, color: themeVars.textMuted }}>{tasks.typedModeNote}</div>}
        {example(
          documents.showDocumentLabel,
          voice ? documents.trySayingShowDocument : documents.tryTypingShowDocument,
          documents.nameMatchNote,
        )}
        {example(
          templates.fillOutTemplateLabel,
          voice ? templates.trySayingFillOutTemplate : templates.tryTypingFillOutTemplate,
          templates.nameMatchNote,
        )}
        <div style={{ marginTop: 12 }}>
          <Callout tone="success" title={templates.exampleTitle}>
            <div style={{ fontSize: 12.5, color: themeVars.textMuted }}>{templates.inTemplateLabel}</div>
            <div style={{ whiteSpace: 'pre-wrap', margin: '2px 0 8px' }}>{templates.exampleTemplate}</div>
            <div style={{ fontSize: 12.5, color: themeVars.textMuted }}>{templates.filledLabel}</div>
            <div style={{ whiteSpace: 'pre-wrap', marginTop: 2 }}>{templates.exampleFilled}</div>
          </Callout>
        </div>
        <div style={{ marginTop: 12 }}>
          {tasks.readFullDetailsPrefix}{' '}
          <button
            type="button"
            data-view-all-commands=""
            onClick={onOpenCommands}
            style={{
              border: 'none',
              background: 'none',
              padding: 0,
              font: 'inherit',
              color: themeVars.ctaText,
              textDecoration: 'underline',
              cursor: 'pointer',
            }}
          >
            {tasks.viewAllCommands}
          </button>
        </div>
      </div>
    </CollapsibleTip>
  );
}
