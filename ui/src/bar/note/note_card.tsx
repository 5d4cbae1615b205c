// A note just created by voice: edit and keep it, or discard it (which removes it).
import { useLayoutEffect, useRef, useState } from 'react';

import { noteCardClosed, removeNote, updateNote } from '../../bridge/commands';
import type { FlowbarNoteConfirm } from '../../bridge/types';
import { useBarTexts } from '../../texts/bar_texts';
import { useCardShell, useEscapeAction, useReportHeight, type CardProps } from '../card_context';
import { ActionButton, CardColumn, CardFooter, CardHeader, FONT, TextButton, areaStyle } from '../pieces';
import { noteHeight } from './note_height';

export function NoteCard({ payload, opening, visible, close }: CardProps<FlowbarNoteConfirm>) {
  const words = useBarTexts().overlay;
  const { accent, dictating } = useCardShell();
  const [text, setText] = useState(payload.text);
  const field = useRef<HTMLTextAreaElement>(null);
  useReportHeight(opening, noteHeight(text));

  useLayoutEffect(() => {
    const element = field.current;
    if (!visible || !element) return;
    element.focus();
    element.setSelectionRange(element.value.length, element.value.length);
  }, [visible]);

  const confirm = () => {
    if (dictating) return;
    close();
    void updateNote(payload.id, text).then(() => noteCardClosed());
  };
  const discard = () => {
    if (dictating) return;
    close();
    void removeNote(payload.id).then(() => noteCardClosed());
  };
  useEscapeAction(visible, discard);

  return (
    <CardColumn>
      <CardHeader icon="notes" label={words.confirmNoteHeading} colour={accent.bright} recording={dictating} />
      <textarea
        ref={field}
        value={text}
        placeholder={words.notePlaceholder}
        onChange={(event) => setText(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === 'Enter' && (event.ctrlKey || event.metaKey)) {
            event.preventDefault();
            confirm();
          }
        }}
        style={areaStyle(FONT.body)}
      />
      <CardFooter>
        <TextButton disabled={dictating} onClick={discard}>
          {words.discard}
        </TextButton>
        <ActionButton accent={accent} icon="check" disabled={dictating} onClick={confirm}>
          {words.confirm}
        </ActionButton>
      </CardFooter>
    </CardColumn>
  );
}
