import { useState, type KeyboardEvent } from 'react';

import { addTask, editTask, removeTask, setTaskDone, setTaskDue, setTaskRecurrence } from '../../bridge/commands';
import type { Recurrence, TaskItem } from '../../bridge/types';
import { Icon } from '../../design/icons';
import { formatClockTime12 } from '../../shared/dates';
import { parseLocalDateTime } from '../../shared/date_fields';
import { useTexts } from '../../texts/providers';
import { Callout } from '../components/callout';
import { Card } from '../components/card';
import { HubButton } from '../components/hub_button';
import { PageHeader } from '../components/page_header';
import { CommandTip } from '../tasks/command_tip';
import { DEFAULT_DUE_TIME, QuickDates } from '../tasks/due_control';
import { EditableText } from '../tasks/editable_text';
import { fieldStyle, iconButtonStyle, textButtonStyle } from '../tasks/field_style';
import { thenReload, useTaskList } from '../tasks/task_list';
import { TaskRow } from '../tasks/task_row';
import { EmptyText } from '../tasks/tasks_page';
import { themeVars } from '../theme';
import { firstRecurringDue, reminderLists } from './reminder_schedule';

const onEnter = (action: () => void) => (event: KeyboardEvent<HTMLElement>) => {
  if (event.key === 'Enter') action();
};

export function RemindersPage({ onOpenCommands }: { onOpenCommands: () => void }) {
  const texts = useTexts();
  const words = texts.reminders;
  const taskWords = texts.tasks;
  const { tasks, reload } = useTaskList();
  const run = thenReload(reload);
  const lists = reminderLists(tasks);

  const [oneText, setOneText] = useState('');
  const [oneDate, setOneDate] = useState('');
  const [oneTime, setOneTime] = useState(DEFAULT_DUE_TIME);
  const [showCompleted, setShowCompleted] = useState(false);
  const [repeatText, setRepeatText] = useState('');
  const [kind, setKind] = useState<Recurrence>('weekly');
  const [weekday, setWeekday] = useState(() => new Date().getDay());
  const [repeatTime, setRepeatTime] = useState('');

  const addOneTime = () => {
    const text = oneText.trim();
    if (text === '' || oneDate === '' || oneTime === '') return;
    const due = parseLocalDateTime(oneDate, oneTime);
    if (due === null) return;
    setOneText('');
    setOneDate('');
    setOneTime(DEFAULT_DUE_TIME);
    run(
      addTask(text).then(async (task) => {
        if (task) await setTaskDue(task.id, due);
      }),
    );
  };

  const addRecurring = () => {
    const text = repeatText.trim();
    if (text === '' || repeatTime === '') return;
    const due = firstRecurringDue(kind, weekday, repeatTime);
    if (due === null) return;
    setRepeatText('');
    setRepeatTime('');
    run(
      addTask(text).then(async (task) => {
        if (!task) return;
        await setTaskDue(task.id, due);
        await setTaskRecurrence(task.id, kind);
      }),
    );
  };

  const rowActions = (task: TaskItem) => ({
    onToggle: () => run(setTaskDone(task.id, !task.done)),
    onEdit: (text: string) => run(editTask(task.id, text)),
    onRemove: () => run(removeTask(task.id)),
    onSetDue: (dueTs: number | null) => run(setTaskDue(task.id, dueTs)),
  });

  const overlay = texts.overlay;
  return (
    <div style={{ maxWidth: 1100 }}>
      <PageHeader title={words.pageTitle} sub={words.pageSub} />
      <div style={{ display: 'flex', flexDirection: 'column', gap: 18 }}>
        <CommandTip
          storageKey="reminders-voice-tip"
          create={{ heading: words.createAReminder, saying: words.trySayingNewReminder, typing: words.tryTypingNewReminder }}
          open={{ heading: words.openYourReminders, saying: words.trySayingOpenReminders, typing: words.tryTypingOpenReminders }}
          onOpenCommands={onOpenCommands}
          beforeCreate={
            <Callout tone="caution" title={words.howItWorksTitle}>
              {words.howItWorksBody}
            </Callout>
          }
          afterCreate={
            <div style={{ display: 'flex', flexDirection: 'column', gap: 6 }}>
              <div>{words.includeDateAndTime}</div>
              <div>{words.confirmDiscardNote(overlay.confirm, overlay.discard)}</div>
            </div>
          }
        />

        <div data-one-time-form="" style={{ display: 'flex', flexDirection: 'column', gap: 8 }}>
          <div style={{ display: 'flex', gap: 8 }}>
            <input
              value={oneText}
              placeholder={words.remindMeToPlaceholder}
              onChange={(event) => setOneText(event.target.value)}
              onKeyDown={onEnter(addOneTime)}
              style={{ ...fieldStyle, flex: 1, minWidth: 0 }}
            />
            <HubButton onClick={addOneTime} style={{ height: 40 }}>
              {words.addReminder}
            </HubButton>
          </div>
          <div style={{ display: 'flex', flexWrap: 'wrap', alignItems: 'center', gap: 8 }}>
            <QuickDates date={oneDate} onPick={setOneDate} />
            <input
              type="date"
              value={oneDate}
              onChange={(event) => setOneDate(event.target.value)}
              onKeyDown={onEnter(addOneTime)}
              style={{ ...fieldStyle, minWidth: 140 }}
            />
            <input
              type="time"
              value={oneTime}
              onChange={(event) => setOneTime(event.target.value)}
              onKeyDown={onEnter(addOneTime)}
              style={{ ...fieldStyle, minWidth: 110 }}
            />
          </div>
        </div>

        <Card padding={lists.upcoming.length > 0 ? 8 : 22}>
          <div data-upcoming="">
            {lists.upcoming.length === 0 ? (
              <EmptyText text={words.emptyUpcoming} />
            ) : (
              lists.upcoming.map((task) => <TaskRow key={task.id} task={task} {...rowActions(task)} />)
            )}
          </div>
        </Card>
        {lists.completed.length > 0 && (
          <div style={{ display: 'flex', flexDirection: 'column', gap: 10 }}>
            <div>
              <button type="button" onClick={() => setShowCompleted(!showCompleted)} style={textButtonStyle}>
                {showCompleted ? taskWords.hideCompleted(lists.completed.length) : taskWords.showCompleted(lists.completed.length)}
              </button>
            </div>
            {showCompleted && (
              <Card padding={8}>
                <div data-completed="">
                  {lists.completed.map((task) => (
                    <TaskRow key={task.id} task={task} {...rowActions(task)} />
                  ))}
                </div>
              </Card>
            )}
          </div>
        )}
      </div>

      <div style={{ height: 1, background: themeVars.border, margin: '32px 0' }} />

      <div style={{ display: 'flex', flexDirection: 'column', gap: 18 }}>
        <div>
          <h2 style={{ margin: 0, fontSize: 20, fontWeight: 600, color: themeVars.textStrong }}>{words.recurringHeading}</h2>
          <div style={{ marginTop: 6, fontSize: 14, color: themeVars.textMuted }}>{words.recurringSub}</div>
          <div style={{ marginTop: 6, display: 'flex', alignItems: 'center', gap: 6, fontSize: 13, color: themeVars.textMuted }}>
            <Icon name="info" size={14} />
            <span>{words.recurringManualNote}</span>
          </div>
        </div>

        <div data-recurring-form="" style={{ display: 'flex', flexDirection: 'column', gap: 8 }}>
          <input
            value={repeatText}
            placeholder={words.remindMeToPlaceholder}
            onChange={(event) => setRepeatText(event.target.value)}
            onKeyDown={onEnter(addRecurring)}
            style={{ ...fieldStyle, width: '100%' }}
          />
          <div style={{ display: 'flex', flexWrap: 'wrap', alignItems: 'center', gap: 8 }}>
            <select
              aria-label={words.recurringHeading}
              data-kind=""
              value={kind}
              onChange={(event) => setKind(event.target.value === 'daily' ? 'daily' : 'weekly')}
              style={fieldStyle}
            >
              <option value="daily">{words.daily}</option>
              <option value="weekly">{words.weekly}</option>
            </select>
            {kind === 'weekly' && (
              <select data-weekday="" value={weekday} onChange={(event) => setWeekday(Number(event.target.value))} style={fieldStyle}>
                {words.weekdays.map((name, index) => (
                  <option key={index} value={index}>
                    {name}
                  </option>
                ))}
              </select>
            )}
            <input
              type="time"
              value={repeatTime}
              onChange={(event) => setRepeatTime(event.target.value)}
              onKeyDown={onEnter(addRecurring)}
              style={{ ...fieldStyle, minWidth: 110 }}
            />
            <HubButton onClick={addRecurring} style={{ height: 40 }}>
              {words.addReminder}
            </HubButton>
          </div>
        </div>

        <Card padding={lists.recurring.length > 0 ? 8 : 22}>
          <div data-recurring="">
            {lists.recurring.length === 0 ? (
              <EmptyText text={words.emptyRecurring} />
            ) : (
              lists.recurring.map((task) => (
                <RecurringRow
                  key={task.id}
                  task={task}
                  onEdit={(text) => run(editTask(task.id, text))}
                  onRemove={() => run(removeTask(task.id))}
                />
              ))
            )}
          </div>
        </Card>
      </div>
    </div>
  );
}

// A recurring reminder: its text (editable) and schedule; no check box, no due pop-over.
function RecurringRow({ task, onEdit, onRemove }: { task: TaskItem; onEdit: (text: string) => void; onRemove: () => void }) {
  const texts = useTexts();
  const [hovered, setHovered] = useState(false);
  if (task.due_ts === null || task.recurrence === null) return null;
  const due = new Date(task.due_ts * 1000);
  const time = formatClockTime12(due);
  const schedule =
    task.recurrence === 'daily'
      ? texts.reminders.repeatsDaily(time)
      : texts.reminders.repeatsEvery(texts.reminders.weekdays[due.getDay()] ?? '', time);
  return (
    <div
      data-recurring-row={task.id}
      onMouseEnter={() => setHovered(true)}
      onMouseLeave={() => setHovered(false)}
      style={{
        display: 'flex',
        alignItems: 'center',
        gap: 10,
        padding: '8px 10px',
        borderRadius: 10,
        background: hovered ? themeVars.hover : 'transparent',
        transition: 'background 120ms ease',
      }}
    >
      <div style={{ flex: 1, minWidth: 0 }}>
        <div style={{ fontSize: 14, lineHeight: 1.4, color: themeVars.textBody }}>
          <EditableText text={task.text} onCommit={onEdit} />
        </div>
        <div data-schedule="" style={{ marginTop: 2, fontSize: 12.5, fontWeight: 600, color: themeVars.ctaText }}>
          {schedule}
        </div>
      </div>
      <button
        type="button"
        title={texts.tasks.remove}
        aria-label={texts.tasks.remove}
        onClick={onRemove}
        style={{ ...iconButtonStyle(), visibility: hovered ? 'visible' : 'hidden' }}
      >
        <Icon name="close" size={15} />
      </button>
    </div>
  );
}
