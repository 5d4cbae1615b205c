import type { TaskItem } from '../../bridge/types';
import { useTexts } from '../../texts/providers';
import { Card } from '../components/card';
import { linkStyle } from '../components/history_list/controls';
import { themeVars } from '../theme';

const SHOWN_TASKS = 2;

// The first open tasks in store order; nothing while every task is done.
export function TasksStrip({ tasks, onOpenTasks, onDone }: { tasks: readonly TaskItem[]; onOpenTasks: () => void; onDone: (id: number) => void }) {
  const texts = useTexts().home;
  const open = tasks.filter((task) => !task.done);
  if (open.length === 0) return null;
  return (
    <Card padding="16px 20px">
      <div data-tasks-strip="" style={{ display: 'flex', alignItems: 'baseline', justifyContent: 'space-between', marginBottom: 10 }}>
        <div style={{ fontSize: 14, fontWeight: 600, color: themeVars.textStrong }}>{texts.tasksHeading}</div>
        <button type="button" data-view-all-tasks="" onClick={onOpenTasks} style={{ ...linkStyle, fontSize: 12.5, fontWeight: 600 }}>
          {texts.viewAll(open.length)}
        </button>
      </div>
      <div style={{ display: 'grid', gridTemplateColumns: 'repeat(2, minmax(0, 1fr))', gap: 14 }}>
        {open.slice(0, SHOWN_TASKS).map((task) => (
          <label key={task.id} data-strip-task={task.id} style={{ display: 'flex', alignItems: 'center', gap: 9, minWidth: 0, cursor: 'pointer' }}>
            <input
              type="checkbox"
              checked={false}
              onChange={() => onDone(task.id)}
              style={{ width: 15, height: 15, margin: 0, flexShrink: 0, accentColor: themeVars.accent, cursor: 'pointer' }}
            />
            <span style={{ fontSize: 13.5, color: themeVars.textBody, whiteSpace: 'nowrap', overflow: 'hidden', textOverflow: 'ellipsis' }}>
              {task.text}
            </span>
          </label>
        ))}
      </div>
    </Card>
  );
}
