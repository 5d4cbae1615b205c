// A dictionary entry heard in a voice command: what was heard and its correct spelling.
import { useLayoutEffect, useRef, useState } from 'react';

import { confirmPendingDictionaryEntry, discardPendingDictionaryEntry } from '../../bridge/commands';
import type { FlowbarDictionaryConfirm } from '../../bridge/types';
import { tokenColors } from '../../design/tokens';
import { useBarTexts } from '../../texts/bar_texts';
import { useCardShell, useEscapeAction, useReportHeight, type CardProps } from '../card_context';
import { useEnterConfirms } from '../confirm_keys';
import { ActionButton, CardColumn, CardFooter, CardHeader, FONT, TextButton, fieldLabelStyle, fieldStyle } from '../pieces';
import { DICTIONARY_HEIGHT } from './dictionary_height';

export function DictionaryCard({ payload, opening, visible, close }: CardProps<FlowbarDictionaryConfirm>) {
  const words = useBarTexts().overlay;
  const { accent } = useCardShell();
  const [mishear, setMishear] = useState(payload.mishear);
  const [correct, setCorrect] = useState(payload.correct);
  const correctField = useRef<HTMLInputElement>(null);
  useReportHeight(opening, DICTIONARY_HEIGHT);

  useLayoutEffect(() => {
    if (visible) correctField.current?.select();
  }, [visible]);

  const discard = () => {
    void discardPendingDictionaryEntry();
    close();
  };
  const confirm = () => {
    if (correct.trim() === '') return;
    void confirmPendingDictionaryEntry(mishear, correct);
    close();
  };
  useEscapeAction(visible, discard);
  useEnterConfirms(visible, confirm);

  return (
    <CardColumn>
      <CardHeader icon="dictionary" label={words.confirmDictionaryHeading} colour={accent.bright} />
      <div style={{ flex: 1, display: 'flex', flexDirection: 'column', justifyContent: 'center', gap: 8 }}>
        <label>
          <div style={fieldLabelStyle}>{words.mishearLabel}</div>
          <input value={mishear} onChange={(event) => setMishear(event.target.value)} style={{ ...fieldStyle(FONT.action), color: tokenColors.pillTextMuted }} />
        </label>
        <label>
          <div style={fieldLabelStyle}>{words.correctSpellingLabel}</div>
          <input
            ref={correctField}
            value={correct}
            placeholder={words.correctSpellingPlaceholder}
            onChange={(event) => setCorrect(event.target.value)}
            style={{ ...fieldStyle(FONT.heading), fontWeight: 600 }}
          />
        </label>
      </div>
      <CardFooter>
        <TextButton onClick={discard}>{words.discard}</TextButton>
        <ActionButton accent={accent} icon="check" disabled={correct.trim() === ''} onClick={confirm}>
          {words.confirm}
        </ActionButton>
      </CardFooter>
    </CardColumn>
  );
}
