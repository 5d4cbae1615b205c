// What the frame shows when no card is shown: the idle dot, the recording pills with the live
// waveform, the "Cleaning up…" pill and the pill of a status or a final state.
import type { RefObject } from 'react';

import type { FlowbarStatus } from '../bridge/types';
import type { Accent } from '../design/accents';
import { Icon } from '../design/icons';
import { tokenColors } from '../design/tokens';
import { isFailure } from './layout';
import { WaveformCanvas } from './waveform';

export interface PillProps {
  state: string;
  status: FlowbarStatus | null;
  text: string;
  accent: Accent;
  levels: RefObject<number[]>;
}

export function PillContent({ state, status, text, accent, levels }: PillProps) {
  if (state === 'idle' && !status) return null;
  const failure = status !== null && isFailure(status);
  // A failure status while recording sizes the frame as its pill, but the frame keeps the waveform.
  if (state === 'recording' || state === 'locked') {
    return (
      <div style={{ display: 'flex', alignItems: 'center', gap: 8, width: '100%' }}>
        {state === 'locked' && <Icon name="lock" size={12} style={{ color: accent.bright }} />}
        <WaveformCanvas levels={levels} colour={accent.bright} />
      </div>
    );
  }
  if (state === 'transcribing') {
    return (
      <div style={{ display: 'flex', alignItems: 'center', gap: 7, color: accent.bright }}>
        <span
          style={{
            width: 6,
            height: 6,
            borderRadius: '50%',
            background: accent.bright,
            flexShrink: 0,
            animation: 'koviPulse 1.1s ease-in-out infinite',
          }}
        />
        <span>{text}</span>
      </div>
    );
  }
  const crossed = failure || (!status && (state === 'error' || state === 'cancelled'));
  const colour = status ? (failure ? tokenColors.error : tokenColors.success) : accent.bright;
  return (
    <div style={{ display: 'flex', alignItems: 'center', gap: 6, color: colour, lineHeight: '18px' }}>
      <Icon name={crossed ? 'close' : 'check'} size={13} />
      <span style={{ overflowWrap: 'anywhere' }}>{text}</span>
    </div>
  );
}
