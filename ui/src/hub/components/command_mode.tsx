import { useState } from 'react';

import { useTexts } from '../../texts/providers';
import { readCommandMode, rememberCommandMode, type CommandMode } from './local_memory';
import { SegmentedControl } from './segmented_control';

// The remembered Voice/Typed choice, read when the component is first drawn; a change made in another
// tip later is not followed, the next tip drawn reads it.
export function useCommandMode(): [CommandMode, (mode: CommandMode) => void] {
  const [mode, setMode] = useState<CommandMode>(readCommandMode);
  const choose = (next: CommandMode) => {
    setMode(next);
    rememberCommandMode(next);
  };
  return [mode, choose];
}

// The Voice/Typed switch of a page's command tip.
export function CommandModeControl({ mode, onChange }: { mode: CommandMode; onChange: (mode: CommandMode) => void }) {
  const texts = useTexts().tasks;
  return (
    <SegmentedControl<CommandMode>
      options={[
        { value: 'voice', label: texts.modeVoice },
        { value: 'typed', label: texts.modeTyped },
      ]}
      value={mode}
      onChange={onChange}
    />
  );
}
