// A snippet heard in a voice command: its spoken trigger and what it expands to.
import { useLayoutEffect, useRef, useState } from 'react';

import { confirmPendingSnippet, discardPendingSnippet } from '../../bridge/commands';
import type { FlowbarSnippetConfirm } from '../../bridge/types';
import { tokenColors } from '../../design/tokens';
import { useBarTexts } from '../../texts/bar_texts';
import { useCardShell, useEscapeAction, useReportHeight, type CardProps } from '../card_context';
import { useEnterConfirms } from '../confirm_keys';
import { ActionButton, CardColumn, CardFooter, CardHeader, FONT, TextButton, areaStyle, fieldLabelStyle, fieldStyle } from '../pieces';
import { snippetHeight } from './snippet_height';

export function SnippetCard({ payload, opening, visible, close }: CardProps<FlowbarSnippetConfirm>) {
  const words = useBarTexts().overlay;
  const { accent } = useCardShell();
  const [trigger, setTrigger] = useState(payload.trigger);
  const [expansion, setExpansion] = useState(payload.expansion);
  const triggerField = useRef<HTMLInputElement>(null);
  useReportHeight(opening, snippetHeight(expansion));

  useLayoutEffect(() => {
    if (visible) triggerField.current?.select();
  }, [visible]);

  const discard = () => {
    void discardPendingSnippet();
    close();
  };
  const confirm = () => {
    if (trigger.trim() === '') return;
    void confirmPendingSnippet(trigger, expansion);
    close();
  };
  useEscapeAction(visible, discard);
  useEnterConfirms(visible, confirm);

  return (
    <CardColumn>
      <CardHeader icon="snippets" label={words.confirmSnippetHeading} colour={accent.bright} />
      <label style={{ flexShrink: 0 }}>
        <div style={fieldLabelStyle}>{words.triggerLabel}</div>
        <input
          ref={triggerField}
          value={trigger}
          placeholder={words.triggerPlaceholder}
          onChange={(event) => setTrigger(event.target.value)}
          style={{ ...fieldStyle(FONT.heading), fontWeight: 600 }}
        />
      </label>
      <label style={{ flex: 1, minHeight: 0, display: 'flex', flexDirection: 'column' }}>
        <div style={fieldLabelStyle}>{words.expansionLabel}</div>
        <textarea value={expansion} onChange={(event) => setExpansion(event.target.value)} style={{ ...areaStyle(FONT.body), color: tokenColors.pillTextMuted }} />
      </label>
      <CardFooter>
        <TextButton onClick={discard}>{words.discard}</TextButton>
        <ActionButton accent={accent} icon="check" disabled={trigger.trim() === ''} onClick={confirm}>
          {words.confirm}
        </ActionButton>
      </CardFooter>
    </CardColumn>
  );
}
