// The frame of a page's collapsible "Voice commands" tip: the Voice/Typed switch with its hint, the
// page's own examples, and the closing link to the Commands page.
import type { ReactNode } from 'react';

import { useTexts } from '../../texts/providers';
import { themeVars } from '../theme';
import { CollapsibleTip } from './collapsible_tip';
import { CommandModeControl, useCommandMode } from './command_mode';
import type { CommandMode } from './local_memory';

export interface CommandTipFrameProps {
  // The tip's collapsed state is remembered under this key.
  storageKey: string;
  onOpenCommands: () => void;
  // A page whose commands are only spoken has no switch and always shows the voice hint.
  voiceOnly?: boolean;
  // Sets the typed-mode note a little apart from the hint above it.
  spacedTypedNote?: boolean;
  // The page's examples for the chosen mode, between the hint and the closing link.
  children: (mode: CommandMode) => ReactNode;
}

export function CommandTipFrame({ storageKey, onOpenCommands, voiceOnly = false, spacedTypedNote = false, children }: CommandTipFrameProps) {
  const texts = useTexts().tasks;
  const [chosen, setMode] = useCommandMode();
  const mode = voiceOnly ? 'voice' : chosen;
  return (
    <CollapsibleTip tone="tip" title={texts.voiceCommands} icon="mic" storageKey={storageKey}>
      <div style={{ display: 'flex', flexDirection: 'column', gap: 12, fontSize: 13, lineHeight: 1.5, color: themeVars.textBody }}>
        {!voiceOnly && (
          <div>
            <CommandModeControl mode={mode} onChange={setMode} />
          </div>
        )}
        {mode === 'voice' ? (
          <div>{texts.voiceModeHint}</div>
        ) : (
          <div>
            <div>{texts.typedModeHint}</div>
            <div style={{ color: themeVars.textMuted, marginTop: spacedTypedNote ? 4 : undefined }}>{texts.typedModeNote}</div>
          </div>
        )}
        {children(mode)}
        <ViewAllCommandsLine onOpenCommands={onOpenCommands} />
      </div>
    </CollapsibleTip>
  );
}

// The last line of a page's command tip.
export function ViewAllCommandsLine({ onOpenCommands }: { onOpenCommands: () => void }) {
  const texts = useTexts().tasks;
  return (
    <div style={{ fontSize: 13, color: themeVars.textMuted }}>
      {texts.readFullDetailsPrefix}{' '}
      <button
        type="button"
        onClick={onOpenCommands}
        style={{
          border: 'none',
          background: 'transparent',
          padding: 0,
          font: 'inherit',
          fontWeight: 600,
          // The accent's readable text shade in either theme.
          color: themeVars.ctaText,
          textDecoration: 'underline',
          cursor: 'pointer',
        }}
      >
        {texts.viewAllCommands}
      </button>
    </div>
  );
}
