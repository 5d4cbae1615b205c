// A reminder that has come due. It waits behind every other card and behind a running dictation.
import { acknowledgeReminder, setTaskDone } from '../../bridge/commands';
import type { FlowbarReminder } from '../../bridge/types';
import { tokenColors } from '../../design/tokens';
import { useBarTexts } from '../../texts/bar_texts';
import { useCardShell, useEscapeAction } from '../card_context';
import { ActionButton, CardColumn, CardFooter, CardHeader, FONT, TextButton } from '../pieces';

export interface DueReminderCardProps {
  reminder: FlowbarReminder;
  visible: boolean;
  close: () => void;
}

export function DueReminderCard({ reminder, visible, close }: DueReminderCardProps) {
  const words = useBarTexts().overlay;
  const { accent } = useCardShell();
  const dismiss = () => {
    void acknowledgeReminder(reminder.id);
    close();
  };
  useEscapeAction(visible, dismiss);

  return (
    <CardColumn>
      <CardHeader icon="bell" label={words.reminderHeading} colour={tokenColors.pillTextMuted} />
      <div
        style={{
          flex: 1,
          minHeight: 0,
          fontSize: FONT.heading,
          fontWeight: 600,
          lineHeight: 1.4,
          display: '-webkit-box',
          WebkitLineClamp: 4,
          WebkitBoxOrient: 'vertical',
          overflow: 'hidden',
        }}
      >
        {reminder.text}
      </div>
      <CardFooter>
        <TextButton onClick={dismiss}>{words.dismiss}</TextButton>
        <ActionButton
          accent={accent}
          icon="check"
          look={{ background: 'rgba(255,255,255,0.14)', borderColor: 'rgba(255,255,255,0.32)', color: tokenColors.pillText }}
          onClick={() => {
            void setTaskDone(reminder.id, true);
            close();
          }}
        >
          {words.done}
        </ActionButton>
      </CardFooter>
    </CardColumn>
  );
}
