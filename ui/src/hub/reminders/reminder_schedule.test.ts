import { beforeAll, describe, expect, it } from 'vitest';

import type { TaskItem } from '../../bridge/types';
import { expectMadridZone, utc } from '../../shared/test_zone';
import { firstRecurringDue, reminderLists } from './reminder_schedule';

beforeAll(expectMadridZone);

const unix = (date: Date) => date.getTime() / 1000;

describe('firstRecurringDue', () => {
  // Thursday 5 March 2026, 10:30:20 in Madrid (UTC+1).
  const now = utc(2026, 2, 5, 9, 30);
  now.setUTCSeconds(20);

  it.each([
    ['daily later today', 'daily', 4, '10:31', utc(2026, 2, 5, 9, 31)],
    ['daily at the current minute', 'daily', 4, '10:30', utc(2026, 2, 6, 9, 30)],
    ['daily earlier today', 'daily', 4, '08:00', utc(2026, 2, 6, 7, 0)],
    ['weekly today later', 'weekly', 4, '18:00', utc(2026, 2, 5, 17, 0)],
    ['weekly today at the current minute', 'weekly', 4, '10:30', utc(2026, 2, 12, 9, 30)],
    ['weekly today already passed', 'weekly', 4, '09:00', utc(2026, 2, 12, 8, 0)],
    ['weekly tomorrow', 'weekly', 5, '09:00', utc(2026, 2, 6, 8, 0)],
    ['weekly on a weekday already gone this week', 'weekly', 1, '09:00', utc(2026, 2, 9, 8, 0)],
  ] as const)('%s', (_case, kind, weekday, time, due) => {
    expect(firstRecurringDue(kind, weekday, time, now)).toBe(unix(due));
  });

  it('keeps the time of day over the spring clock change', () => {
    // Saturday 28 March 23:00; the night to Sunday has 23 hours.
    const evening = utc(2026, 2, 28, 22, 0);
    expect(firstRecurringDue('daily', 0, '09:00', evening)).toBe(unix(utc(2026, 2, 29, 7, 0)));
    expect(firstRecurringDue('weekly', 6, '22:00', evening)).toBe(unix(utc(2026, 3, 4, 20, 0)));
  });

  it('answers nothing for a time that is not numbers', () => {
    expect(firstRecurringDue('daily', 0, '', now)).toBeNull();
    expect(firstRecurringDue('daily', 0, '9', now)).toBeNull();
    expect(firstRecurringDue('weekly', 0, 'ab:30', now)).toBeNull();
  });
});

describe('reminderLists', () => {
  const task = (id: number, fields: Partial<TaskItem>): TaskItem => ({
    id,
    text: `t${id}`,
    done: false,
    created_ts: 0,
    due_ts: null,
    acknowledged: false,
    recurrence: null,
    ...fields,
  });

  it('splits one-time and recurring reminders and leaves plain tasks out', () => {
    const lists = reminderLists([
      task(0, {}),
      task(1, { due_ts: 300 }),
      task(2, { due_ts: 100 }),
      task(3, { due_ts: 50, done: true }),
      task(4, { due_ts: 10, done: true }),
      task(5, { due_ts: 900, recurrence: 'weekly' }),
      task(6, { recurrence: 'daily' }),
      task(7, { due_ts: 200, recurrence: 'daily', done: true }),
    ]);
    expect(lists.upcoming.map((t) => t.id)).toEqual([2, 1]);
    expect(lists.completed.map((t) => t.id)).toEqual([3, 4]);
    expect(lists.recurring.map((t) => t.id)).toEqual([6, 7, 5]);
  });
});
