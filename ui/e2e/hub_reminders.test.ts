// The reminders page in a real browser with a fixed clock and time zone, against the stand-in bridge
// and against the real core.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';

import type { TaskItem } from '../src/bridge/types';
import { healthyAnswers, pageText } from './support/hub';
import { invokeCore, openRecordsHub, openRecordsHubOnCore } from './support/records_hub';
import { usePageSession, useSuiteTestHost } from './support/session';
import { callsUntil, takeStandInCalls, type StandInCall } from './support/stand_in';

const session = usePageSession();

// Thursday 5 March 2026, 10:30:00 in Madrid (UTC+1), 18:30 in Tokyo.
const NOW = new Date('2026-03-05T09:30:00Z');
const NOW_S = NOW.getTime() / 1000;
const utcSeconds = (day: number, hour: number, minute = 0) => Date.UTC(2026, 2, day, hour, minute) / 1000;

function task(id: number, text: string, fields: Partial<TaskItem> = {}): TaskItem {
  return { id, text, done: false, created_ts: NOW_S, due_ts: null, acknowledged: false, recurrence: null, ...fields };
}

interface Setup {
  tasks?: TaskItem[];
  added?: TaskItem | null;
  language?: string;
  timezoneId?: string;
}

async function withReminders(setup: Setup, test: (page: Page) => Promise<void>): Promise<void> {
  const answers = healthyAnswers({
    get_language: setup.language ?? 'english',
    get_tasks: setup.tasks ?? [],
    add_task: setup.added === undefined ? task(9, 'new') : setup.added,
  });
  const { context, page } = await openRecordsHub(session.browser, session.server, { answers }, {
    page: 'reminders',
    fixedTime: NOW,
    timezoneId: setup.timezoneId,
    viewport: { width: 920, height: 1600 },
  });
  try {
    await page.waitForSelector('[data-recurring]');
    await callsUntil(page, 'get_tasks');
    await test(page);
  } finally {
    await context.close();
  }
}

const named = (calls: StandInCall[], name: string) => calls.filter((call) => call.name === name).map((call) => call.args);
const recurringForm = (page: Page) => page.locator('[data-recurring-form]');
const oneTimeForm = (page: Page) => page.locator('[data-one-time-form]');

describe('recurring reminders', () => {
  it.each([
    ['daily later today: today', 'Europe/Madrid', 'daily', null, '10:31', utcSeconds(5, 9, 31)],
    ['daily at the current minute: tomorrow', 'Europe/Madrid', 'daily', null, '10:30', utcSeconds(6, 9, 30)],
    ['weekly today, time already passed: next week', 'Europe/Madrid', 'weekly', null, '09:00', utcSeconds(12, 8)],
    ['weekly today, later: today', 'Europe/Madrid', 'weekly', null, '20:00', utcSeconds(5, 19)],
    ['weekly on tomorrow’s weekday: tomorrow', 'Europe/Madrid', 'weekly', '5', '09:00', utcSeconds(6, 8)],
    ['weekly today in Tokyo, time passed there', 'Asia/Tokyo', 'weekly', null, '18:00', utcSeconds(12, 9)],
  ] as const)('%s', async (_case, timezoneId, kind, weekday, time, due) => {
    await withReminders({ timezoneId }, async (page) => {
      const form = recurringForm(page);
      // Weekly on today's weekday (Thursday) unless changed.
      expect(await form.locator('select[data-kind]').inputValue()).toBe('weekly');
      expect(await form.locator('select[data-weekday]').inputValue()).toBe('4');
      await form.locator('select[data-kind]').selectOption(kind);
      expect(await form.locator('select[data-weekday]').count()).toBe(kind === 'weekly' ? 1 : 0);
      if (weekday !== null) await form.locator('select[data-weekday]').selectOption(weekday);
      await form.locator('input[placeholder="Remind me to…"]').fill('  Stretch ');
      await form.locator('input[type="time"]').fill(time);
      await form.locator('input[type="time"]').press('Enter');
      const calls = await callsUntil(page, 'set_task_recurrence');
      expect(named(calls, 'add_task')).toEqual([{ text: 'Stretch' }]);
      expect(named(calls, 'set_task_due')).toEqual([{ id: 9, dueTs: due }]);
      expect(named(calls, 'set_task_recurrence')).toEqual([{ id: 9, recurrence: kind }]);
      // Text and time are emptied; the kind stays.
      expect(await form.locator('input[placeholder="Remind me to…"]').inputValue()).toBe('');
      expect(await form.locator('input[type="time"]').inputValue()).toBe('');
      expect(await form.locator('select[data-kind]').inputValue()).toBe(kind);
    });
  });

  it('needs a text and a time, and sends no due time when the task could not be added', async () => {
    await withReminders({ added: null }, async (page) => {
      const form = recurringForm(page);
      await form.locator('input[placeholder="Remind me to…"]').fill('Stretch');
      await form.locator('text=Add reminder').click();
      await form.locator('input[placeholder="Remind me to…"]').fill('');
      await form.locator('input[type="time"]').fill('08:00');
      await form.locator('text=Add reminder').click();
      await page.waitForTimeout(100);
      expect(named(await takeStandInCalls(page), 'add_task')).toEqual([]);
      await form.locator('input[placeholder="Remind me to…"]').fill('Stretch');
      await form.locator('input[placeholder="Remind me to…"]').press('Enter');
      const calls = await callsUntil(page, 'get_tasks');
      expect(named(calls, 'add_task')).toEqual([{ text: 'Stretch' }]);
      expect(named(calls, 'set_task_due')).toEqual([]);
      expect(named(calls, 'set_task_recurrence')).toEqual([]);
      expect(await form.locator('input[placeholder="Remind me to…"]').inputValue()).toBe('');
    });
  });

  it('lists the schedules soonest first, edits the text and removes a row', async () => {
    const tasks = [
      task(1, 'Weekly review', { due_ts: utcSeconds(6, 8), recurrence: 'weekly' }),
      task(2, 'Vitamins', { due_ts: utcSeconds(5, 20, 5), recurrence: 'daily' }),
      task(3, 'No time yet', { recurrence: 'daily' }),
    ];
    await withReminders({ tasks }, async (page) => {
      const rows = page.locator('[data-recurring-row]');
      expect(await rows.evaluateAll((nodes) => nodes.map((n) => n.getAttribute('data-recurring-row')))).toEqual(['2', '1']);
      expect(await page.locator('[data-schedule]').allTextContents()).toEqual(['Repeats daily at 9:05 pm', 'Repeats every Friday at 9:00 am']);
      expect(await page.locator('[data-recurring-row] [role="checkbox"], [data-recurring-row] [data-due-text]').count()).toBe(0);
      const weekly = page.locator('[data-recurring-row="1"]');
      await weekly.locator('span[title="Edit"]').click();
      await weekly.locator('input').fill(' Weekly review and plan ');
      await weekly.locator('input').press('Enter');
      expect(named(await callsUntil(page, 'get_tasks'), 'edit_task')).toEqual([{ id: 1, text: 'Weekly review and plan' }]);
      await weekly.hover();
      await weekly.locator('button[title="Remove"]').click();
      expect(named(await callsUntil(page, 'get_tasks'), 'remove_task')).toEqual([{ id: 1 }]);
    });
    await withReminders({ tasks, language: 'spanish' }, async (page) => {
      expect(await page.locator('[data-schedule]').allTextContents()).toEqual([
        'Se repite todos los días a las 9:05 pm',
        'Se repite cada viernes a las 9:00 am',
      ]);
    });
  });
});

describe('one-time reminders', () => {
  it('does nothing without a date; "Tomorrow" fills it and the reminder is added at that local time', async () => {
    await withReminders({}, async (page) => {
      const form = oneTimeForm(page);
      await form.locator('input[placeholder="Remind me to…"]').fill('Call the bank');
      expect(await form.locator('input[type="time"]').inputValue()).toBe('09:00');
      await form.locator('input[type="time"]').fill('16:00');
      await form.locator('text=Add reminder').click();
      await page.waitForTimeout(100);
      expect(named(await takeStandInCalls(page), 'add_task')).toEqual([]);
      await form.locator('text=Tomorrow').click();
      expect(await form.locator('input[type="date"]').inputValue()).toBe('2026-03-06');
      expect(await form.locator('button[aria-pressed="true"]').textContent()).toBe('Tomorrow');
      await form.locator('input[type="date"]').press('Enter');
      const calls = await callsUntil(page, 'set_task_due');
      expect(named(calls, 'add_task')).toEqual([{ text: 'Call the bank' }]);
      expect(named(calls, 'set_task_due')).toEqual([{ id: 9, dueTs: utcSeconds(6, 15) }]);
      expect(named(calls, 'set_task_recurrence')).toEqual([]);
      expect(await form.locator('input[placeholder="Remind me to…"]').inputValue()).toBe('');
      expect(await form.locator('input[type="date"]').inputValue()).toBe('');
      expect(await form.locator('input[type="time"]').inputValue()).toBe('09:00');
    });
  });

  it('lists upcoming soonest first with a passed one in caution, ticks one, and keeps done ones apart', async () => {
    const tasks = [
      task(1, 'Plain task'),
      task(2, 'Later', { due_ts: utcSeconds(9, 8) }),
      task(3, 'Missed', { due_ts: utcSeconds(4, 8) }),
      task(4, 'Paid', { due_ts: utcSeconds(3, 8), done: true }),
      task(5, 'Repeating', { due_ts: utcSeconds(6, 8), recurrence: 'daily' }),
    ];
    await withReminders({ tasks }, async (page) => {
      const upcoming = page.locator('[data-upcoming] [data-task-row]');
      expect(await upcoming.evaluateAll((nodes) => nodes.map((n) => n.getAttribute('data-task-row')))).toEqual(['3', '2']);
      expect(await page.locator('[data-upcoming] [data-grip]').count()).toBe(0);
      expect(await page.locator('[data-task-row="3"] [data-due-text]').getAttribute('data-overdue')).toBe('');
      expect(await page.locator('[data-task-row="2"] [data-due-text]').getAttribute('data-overdue')).toBeNull();
      expect(await page.locator('[data-task-row="2"] [data-due-text]').textContent()).toBe('Mar 9 at 9:00 am');
      await page.click('[data-task-row="3"] [role="checkbox"]');
      expect(named(await callsUntil(page, 'get_tasks'), 'set_task_done')).toEqual([{ id: 3, done: true }]);
      await page.click('text=Show completed (1)');
      expect(await page.locator('[data-completed] [data-task-row]').getAttribute('data-task-row')).toBe('4');
    });
  });

  it('says when nothing is listed, in both languages with no key missing', async () => {
    await withReminders({}, async (page) => {
      const text = await pageText(page);
      expect(text).toContain('Nothing upcoming. Add one above, or set a due date on any task.');
      expect(text).toContain('No recurring reminders yet. Add one above.');
      expect(text).toContain('Kovi always asks you to Confirm or Discard before saving.');
    });
    await withReminders({ language: 'spanish' }, async (page) => {
      const text = await pageText(page);
      for (const shown of ['Recordatorios', 'Cómo funcionan los recordatorios de Kovi'.toUpperCase(), 'Recurrentes', 'Confirmar', 'Descartar', 'Semanal', 'jueves']) {
        expect(text).toContain(shown);
      }
      expect(text).not.toMatch(/undefined|\[object|NaN/);
    });
  });
});

describe('against the real core', () => {
  const core = useSuiteTestHost();

  it('stores the first due times and the repetition, and lists what it stored', async () => {
    const { context, page } = await openRecordsHubOnCore(session.browser, session.server, core.host, { page: 'reminders', fixedTime: NOW });
    try {
      const form = recurringForm(page);
      await form.locator('select[data-kind]').selectOption('daily');
      await form.locator('input[placeholder="Recuérdame…"]').fill('Vitaminas');
      await form.locator('input[type="time"]').fill('10:30');
      await form.locator('text=Añadir recordatorio').click();
      await page.locator('[data-recurring-row] >> text=Vitaminas').waitFor();

      await form.locator('select[data-kind]').selectOption('weekly');
      await form.locator('input[placeholder="Recuérdame…"]').fill('Revisión');
      await form.locator('input[type="time"]').fill('09:00');
      await form.locator('text=Añadir recordatorio').click();
      await page.locator('[data-recurring-row] >> text=Revisión').waitFor();

      const once = oneTimeForm(page);
      await once.locator('input[placeholder="Recuérdame…"]').fill('Banco');
      await once.locator('text=Mañana').click();
      await once.locator('input[type="time"]').fill('16:00');
      await once.locator('input[type="time"]').press('Enter');
      await page.locator('[data-upcoming] >> text=Banco').waitFor();

      const stored = await invokeCore<TaskItem[]>(page, 'get_tasks');
      expect(stored.map((t) => [t.text, t.due_ts, t.recurrence])).toEqual([
        ['Vitaminas', utcSeconds(6, 9, 30), 'daily'],
        ['Revisión', utcSeconds(12, 8), 'weekly'],
        ['Banco', utcSeconds(6, 15), null],
      ]);
      expect(await page.locator('[data-schedule]').allTextContents()).toEqual([
        'Se repite todos los días a las 10:30 am',
        'Se repite cada jueves a las 9:00 am',
      ]);
      expect(await page.locator('[data-upcoming] [data-due-text]').textContent()).toBe('Mañana a las 4:00 pm');
    } finally {
      await context.close();
    }
  });
});
