// A reminder heard in a voice command: its text and due time, confirmed as proposed or after editing.
import { useLayoutEffect, useRef, useState } from 'react';

import { confirmPendingReminder, discardPendingReminder } from '../../bridge/commands';
import type { FlowbarReminderConfirm } from '../../bridge/types';
import { Icon } from '../../design/icons';
import { tokenColors } from '../../design/tokens';
import { formatIsoDate, formatTime24, parseLocalDateTime } from '../../shared/date_fields';
import { formatDueText } from '../../shared/due_text';
import { useBarTexts } from '../../texts/bar_texts';
import { useLanguage } from '../../texts/providers';
import { useCardShell, useEscapeAction, useReportHeight, type CardProps } from '../card_context';
import { useEnterConfirms } from '../confirm_keys';
import { ActionButton, CardColumn, CardFooter, CardHeader, FONT, TextButton, fieldLabelStyle, fieldStyle } from '../pieces';
import { REMINDER_CONFIRM_HEIGHT } from './reminder_confirm_height';

export function ReminderConfirmCard({ payload, opening, visible, close }: CardProps<FlowbarReminderConfirm>) {
  const words = useBarTexts().overlay;
  const language = useLanguage();
  const { accent } = useCardShell();
  const due = new Date(payload.due_ts * 1000);
  const [editing, setEditing] = useState(false);
  const [text, setText] = useState(payload.text);
  const [dateText, setDateText] = useState(() => formatIsoDate(due));
  const [timeText, setTimeText] = useState(() => formatTime24(due));
  const textField = useRef<HTMLTextAreaElement>(null);
  useReportHeight(opening, REMINDER_CONFIRM_HEIGHT);

  useLayoutEffect(() => {
    if (editing && visible) textField.current?.select();
  }, [editing, visible]);

  const discard = () => {
    void discardPendingReminder();
    close();
  };
  const confirm = () => {
    if (editing && text.trim() === '') return;
    const dueTs = editing ? (parseLocalDateTime(dateText, timeText) ?? payload.due_ts) : payload.due_ts;
    void confirmPendingReminder(editing ? text : payload.text, dueTs);
    close();
  };
  useEscapeAction(visible, () => (editing ? setEditing(false) : discard()));
  useEnterConfirms(visible, confirm);

  return (
    <CardColumn>
      <CardHeader icon="bell" label={words.confirmReminderHeading} colour={accent.bright} />
      {editing ? (
        <div style={{ flex: 1, minHeight: 0, display: 'flex', flexDirection: 'column', gap: 8 }}>
          <textarea
            ref={textField}
            value={text}
            onChange={(event) => setText(event.target.value)}
            style={{ ...fieldStyle(FONT.heading), fontWeight: 600, lineHeight: 1.4, resize: 'none', flex: 1, minHeight: 0 }}
          />
          <div>
            <div style={fieldLabelStyle}>{words.reminderDueLabel}</div>
            <div style={{ display: 'flex', gap: 8 }}>
              <input
                value={dateText}
                maxLength={10}
                title="YYYY-MM-DD"
                onChange={(event) => setDateText(event.target.value)}
                style={{ ...fieldStyle(FONT.action), flex: 1 }}
              />
              <input
                value={timeText}
                maxLength={5}
                title="HH:MM (24-hour)"
                onChange={(event) => setTimeText(event.target.value)}
                style={{ ...fieldStyle(FONT.action), width: 92 }}
              />
            </div>
          </div>
        </div>
      ) : (
        <div style={{ flex: 1, minHeight: 0, display: 'flex', flexDirection: 'column', gap: 8 }}>
          <div
            style={{
              fontSize: FONT.heading,
              fontWeight: 600,
              lineHeight: 1.4,
              display: '-webkit-box',
              WebkitLineClamp: 3,
              WebkitBoxOrient: 'vertical',
              overflow: 'hidden',
            }}
          >
            {payload.text}
          </div>
          <div style={{ display: 'flex', alignItems: 'center', justifyContent: 'space-between', marginTop: 'auto' }}>
            <span style={{ fontSize: FONT.action, color: tokenColors.pillTextMuted }}>{formatDueText(payload.due_ts, new Date(), language)}</span>
            <button
              type="button"
              onClick={() => setEditing(true)}
              style={{
                display: 'inline-flex',
                alignItems: 'center',
                gap: 6,
                fontSize: FONT.action,
                color: tokenColors.pillTextMuted,
                padding: '6px 10px',
                borderRadius: 6,
                border: 'none',
                background: 'transparent',
                cursor: 'pointer',
              }}
            >
              <Icon name="notes" size={17} />
              {words.edit}
            </button>
          </div>
        </div>
      )}
      <CardFooter>
        <TextButton onClick={discard}>{words.discard}</TextButton>
        <ActionButton accent={accent} icon="check" disabled={editing && text.trim() === ''} onClick={confirm}>
          {words.confirm}
        </ActionButton>
      </CardFooter>
    </CardColumn>
  );
}
