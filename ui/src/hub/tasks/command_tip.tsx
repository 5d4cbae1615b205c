import type { ReactNode } from 'react';

import { CommandTipFrame } from '../components/command_tip_frame';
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

// The collapsible "Commands" tip of the tasks, reminders and notes pages: one example that creates a
// record and one that opens the list.
export function CommandTip({ storageKey, create, open, onOpenCommands, beforeCreate, afterCreate }: CommandTipProps) {
  const example = ({ heading, saying, typing }: CommandTipExample, typed: boolean) => (
    <div>
      <div style={{ fontWeight: 600, color: themeVars.textStrong, marginBottom: 3 }}>{heading}</div>
      <div>
        <QuotedText text={typed ? typing : saying} />
      </div>
    </div>
  );
  return (
    <CommandTipFrame storageKey={storageKey} onOpenCommands={onOpenCommands} spacedTypedNote>
      {(mode) => (
        <>
          {beforeCreate}
          {example(create, mode === 'typed')}
          {afterCreate}
          {example(open, mode === 'typed')}
        </>
      )}
    </CommandTipFrame>
  );
}
