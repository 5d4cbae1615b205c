// The reminders page's lists and the schedule of its recurring reminders, all in local time.
import type { Recurrence, TaskItem } from '../../bridge/types';

export interface ReminderLists {
  // One-time, not done, soonest first.
  upcoming: TaskItem[];
  // One-time and done, in store order.
  completed: TaskItem[];
  // With a repetition, soonest first; a missing due time sorts as 0.
  recurring: TaskItem[];
}

export function reminderLists(tasks: readonly TaskItem[]): ReminderLists {
  const oneTime = tasks.filter((task) => task.due_ts !== null && task.recurrence === null);
  const byDue = (a: TaskItem, b: TaskItem) => (a.due_ts ?? 0) - (b.due_ts ?? 0);
  return {
    upcoming: oneTime.filter((task) => !task.done).sort(byDue),
    completed: oneTime.filter((task) => task.done),
    recurring: tasks.filter((task) => task.recurrence !== null).sort(byDue),
  };
}

// The first due time of a new recurring reminder, as whole Unix seconds: today at "HH:MM" when that is
// still ahead (daily), or the next `weekday` (0 = Sunday) at that time, today only while the time is
// ahead. A time at the current minute has already come. Null when the hours or minutes are not numbers.
export function firstRecurringDue(kind: Recurrence, weekday: number, timeText: string, now: Date = new Date()): number | null {
  const [hours, minutes] = timeText.split(':').map((piece) => (piece.trim() === '' ? Number.NaN : Number(piece)));
  if (hours === undefined || minutes === undefined || Number.isNaN(hours) || Number.isNaN(minutes)) return null;
  // Days are moved as calendar days, so the time of day holds over a clock change.
  const candidate = new Date(now.getFullYear(), now.getMonth(), now.getDate(), hours, minutes, 0, 0);
  if (kind === 'daily') {
    if (candidate.getTime() <= now.getTime()) candidate.setDate(candidate.getDate() + 1);
  } else {
    let days = (((weekday - candidate.getDay()) % 7) + 7) % 7;
    if (days === 0 && candidate.getTime() <= now.getTime()) days = 7;
    candidate.setDate(candidate.getDate() + days);
  }
  return Math.floor(candidate.getTime() / 1000);
}
