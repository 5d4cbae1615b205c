import type { ReactNode } from 'react';

import { useTexts } from '../../texts/providers';
import { CollapsibleTip } from '../components/collapsible_tip';
import { CommandModeControl, useCommandMode } from '../components/command_mode';
import { QuotedText } from '../components/quoted_text';
import { themeVars } from '../theme';

export interface CommandTipExample {
  heading: string;
  saying: string;
  typing: string;
}

export interface CommandTipProps {
  storageKey: string;
  create: CommandTipExample;
  open: CommandTipExample;
  onOpenCommands: () => void;
  // Drawn after the command-mode hints, before the first example.
  beforeCreate?: ReactNode;
  // Drawn between the two examples.
  afterCreate?: ReactNode;
}

// The collapsible "Commands" tip of the tasks, reminders and notes pages: the Voice/Typed switch, its
// hint, one example that creates a record and one that opens the list, and a link to every command.
export function CommandTip({ storageKey, create, open, onOpenCommands, beforeCreate, afterCreate }: CommandTipProps) {
  const texts = useTexts().tasks;
  const [mode, setMode] = useCommandMode();
  const typed = mode === 'typed';
  const example = ({ heading, saying, typing }: CommandTipExample) => (
    <div>
      <div style={{ fontWeight: 600, color: themeVars.textStrong, marginBottom: 3 }}>{heading}</div>
      <div>
        <QuotedText text={typed ? typing : saying} />
      </div>
    </div>
  );
  return (
    <CollapsibleTip tone="tip" title={texts.voiceCommands} storageKey={storageKey} icon="mic">
      <div style={{ display: 'flex', flexDirection: 'column', gap: 12, fontSize: 13, lineHeight: 1.5, color: themeVars.textBody }}>
        <div>
          <CommandModeControl mode={mode} onChange={setMode} />
        </div>
        {typed ? (
          <div>
            <div>{texts.typedModeHint}</div>
            <div style={{ color: themeVars.textMuted, marginTop: 4 }}>{texts.typedModeNote}</div>
          </div>
        ) : (
          <div>{texts.voiceModeHint}</div>
        )}
        {beforeCreate}
        {example(create)}
        {afterCreate}
        {example(open)}
        <div style={{ color: themeVars.textMuted }}>
          {texts.readFullDetailsPrefix}{' '}
          <button
            type="button"
            onClick={onOpenCommands}
            style={{
              border: 'none',
              background: 'none',
              padding: 0,
              font: 'inherit',
              color: themeVars.ctaText,
              fontWeight: 600,
              textDecoration: 'underline',
              cursor: 'pointer',
            }}
          >
            {texts.viewAllCommands}
          </button>
        </div>
      </div>
    </CollapsibleTip>
  );
}
