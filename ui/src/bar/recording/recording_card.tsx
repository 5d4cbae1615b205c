// The long recording: whether it runs and for how long, with its start and stop.
import { useEffect, useState } from 'react';

import { getRecordingStatus, startRecording, stopRecording } from '../../bridge/commands';
import type { RecordingPreview } from '../../bridge/types';
import { tokenColors } from '../../design/tokens';
import { useBarTexts } from '../../texts/bar_texts';
import { useCardShell, useEscapeAction, useReportHeight, type CardProps } from '../card_context';
import { ActionButton, CardColumn, CardFooter, CardHeader, FONT, TextButton } from '../pieces';
import { elapsedRecordingText } from './elapsed';
import { RECORDING_HEIGHT } from './recording_height';

export function RecordingCard({ payload, opening, visible, close }: CardProps<RecordingPreview>) {
  const texts = useBarTexts();
  const words = texts.overlay;
  const { accent } = useCardShell();
  const [preview, setPreview] = useState<RecordingPreview>(payload);
  const [now, setNow] = useState(() => Date.now());
  useReportHeight(opening, RECORDING_HEIGHT);
  useEscapeAction(visible, close);

  useEffect(() => {
    if (!preview.active) return undefined;
    const timer = setInterval(() => setNow(Date.now()), 1_000);
    return () => clearInterval(timer);
  }, [preview.active]);

  const elapsed = preview.active && typeof preview.started_ts === 'number' ? Math.max(0, Math.floor(now / 1000) - preview.started_ts) : 0;
  return (
    <CardColumn>
      <CardHeader icon="record" label={words.recordingCardHeading} colour={accent.bright} />
      <div style={{ display: 'flex', alignItems: 'center', gap: 10, minHeight: 43, flexShrink: 0 }}>
        <span
          style={{
            width: 9,
            height: 9,
            borderRadius: '50%',
            flexShrink: 0,
            background: preview.active ? tokenColors.error : tokenColors.pillTextMuted,
          }}
        />
        <div style={{ display: 'flex', flexDirection: 'column' }}>
          <span style={{ fontSize: FONT.heading, fontWeight: 600 }}>
            {preview.active ? texts.recordings.recording : texts.recordings.notRecording}
          </span>
          {preview.active && (
            <span data-elapsed="" style={{ fontSize: FONT.action, color: tokenColors.pillTextMuted, fontVariantNumeric: 'tabular-nums' }}>
              {elapsedRecordingText(elapsed)}
            </span>
          )}
        </div>
      </div>
      <CardFooter>
        <TextButton colour={accent.bright} onClick={close}>
          {words.close}
        </TextButton>
        {preview.active ? (
          <ActionButton
            accent={accent}
            danger
            icon="close"
            onClick={() => {
              void stopRecording();
              close();
            }}
          >
            {texts.recordings.stopRecording}
          </ActionButton>
        ) : (
          <ActionButton
            accent={accent}
            icon="record"
            onClick={() => {
              void startRecording().then(async () => {
                const status = await getRecordingStatus();
                setNow(Date.now());
                setPreview(status);
              });
            }}
          >
            {texts.recordings.startRecording}
          </ActionButton>
        )}
      </CardFooter>
    </CardColumn>
  );
}
