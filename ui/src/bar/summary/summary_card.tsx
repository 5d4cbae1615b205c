// The answer of a transform or a cloud instruction, with a copy button.
import { useEffect, useRef, useState } from 'react';

import { copyToClipboard } from '../../bridge/commands';
import type { FlowbarSummary } from '../../bridge/types';
import { tokenColors } from '../../design/tokens';
import { useBarTexts } from '../../texts/bar_texts';
import { useCardShell, useEscapeAction, useReportHeight, type CardProps } from '../card_context';
import { COPIED_MARK_MS } from '../layout';
import { ActionButton, CardColumn, CardFooter, CardHeader, FONT, TextButton } from '../pieces';
import { summaryHeight } from './summary_height';

// A mark that shows for a moment after a copy; `show(key)` restarts it.
export function useCopiedMark<K>(): [K | null, (key: K) => void] {
  const [mark, setMark] = useState<K | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(
    () => () => {
      if (timer.current !== null) clearTimeout(timer.current);
    },
    [],
  );
  const show = (key: K) => {
    if (timer.current !== null) clearTimeout(timer.current);
    setMark(key);
    timer.current = setTimeout(() => setMark(null), COPIED_MARK_MS);
  };
  return [mark, show];
}

export function SummaryCard({ payload, opening, visible, close }: CardProps<FlowbarSummary>) {
  const words = useBarTexts().overlay;
  const { accent } = useCardShell();
  const [copied, markCopied] = useCopiedMark<true>();
  useReportHeight(opening, summaryHeight(payload.text));
  useEscapeAction(visible, close);

  return (
    <CardColumn>
      <CardHeader orb label={payload.heading} colour={accent.bright} glow={accent.glow} />
      <div
        style={{
          flex: 1,
          minHeight: 0,
          overflowY: 'auto',
          fontSize: FONT.body,
          lineHeight: 1.4,
          whiteSpace: 'pre-wrap',
          userSelect: 'text',
          color: tokenColors.pillText,
        }}
      >
        {payload.text}
      </div>
      <CardFooter>
        <TextButton colour={accent.bright} onClick={close}>
          {words.close}
        </TextButton>
        <ActionButton
          accent={accent}
          icon={copied ? 'check' : 'copy'}
          onClick={() => {
            void copyToClipboard(payload.text);
            markCopied(true);
          }}
        >
          {copied ? words.copied : words.copy}
        </ActionButton>
      </CardFooter>
    </CardColumn>
  );
}
