// The tasks page in a real browser, against the stand-in bridge and against the real core.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';

import type { TaskItem } from '../src/bridge/types';
import { healthyAnswers, pageText } from './support/hub';
import { invokeCore, openRecordsHub, openRecordsHubOnCore, type RecordsHubOptions } from './support/records_hub';
import { usePageSession, useSuiteTestHost } from './support/session';
import { callsNamed, callsUntil, scriptStandIn, takeStandInCalls } from './support/stand_in';

const session = usePageSession();

// Thursday 5 March 2026, 10:30 in Madrid (UTC+1).
const NOW = new Date('2026-03-05T09:30:00Z');
const NOW_S = NOW.getTime() / 1000;

function task(id: number, text: string, fields: Partial<TaskItem> = {}): TaskItem {
  return { id, text, done: false, created_ts: NOW_S, due_ts: null, acknowledged: false, recurrence: null, ...fields };
}

async function withTasks(
  tasks: TaskItem[],
  test: (page: Page) => Promise<void>,
  { language = 'english', ...options }: Partial<RecordsHubOptions> & { language?: string } = {},
): Promise<void> {
  const answers = healthyAnswers({ get_language: language, get_tasks: tasks });
  const { context, page } = await openRecordsHub(session.browser, session.server, { answers }, { page: 'tasks', fixedTime: NOW, ...options });
  try {
    await page.waitForSelector('[data-open-tasks]');
    await expect.poll(async () => (await page.evaluate(() => window.__standIn.calls)).some((c) => c.name === 'get_tasks')).toBe(true);
    await page.waitForTimeout(50);
    await takeStandInCalls(page);
    await test(page);
  } finally {
    await context.close();
  }
}

const openTexts = (page: Page) => page.locator('[data-open-tasks] [data-task-row] span[role="button"]').allTextContents();
const row = (page: Page, id: number) => page.locator(`[data-task-row="${id}"]`);

describe('list and completed tasks', () => {
  it('shows what is open in store order and the done ones behind a toggle, in both languages', async () => {
    const tasks = [task(1, 'Alpha', { done: true }), task(2, 'Bravo'), task(3, 'Charlie'), task(4, 'Delta', { done: true })];
    await withTasks(tasks, async (page) => {
      expect(await openTexts(page)).toEqual(['Bravo', 'Charlie']);
      expect(await page.locator('[data-done-tasks]').count()).toBe(0);
      await page.click('text=Show completed (2)');
      expect(await page.locator('[data-done-tasks] span[role="button"]').allTextContents()).toEqual(['Alpha', 'Delta']);
      expect(await page.locator('[data-done-tasks] [data-grip]').count()).toBe(0);
      expect(await page.locator('[data-open-tasks] [data-grip]').count()).toBe(2);
      await page.click('text=Hide completed (2)');
      expect(await page.locator('[data-done-tasks]').count()).toBe(0);
    });
    await withTasks(tasks, async (page) => {
      await page.click('text=Mostrar completadas (2)');
      const text = await pageText(page);
      for (const shown of ['Tareas', 'Comandos', 'Crear una tarea', 'Añadir tarea', 'Ocultar completadas (2)']) expect(text).toContain(shown);
      expect(text).not.toMatch(/undefined|\[object|NaN/);
    }, { language: 'spanish' });
  });

  it('loads the list again every eight seconds while shown, and stops when another page is chosen', async () => {
    await withTasks([task(1, 'Alpha')], async (page) => {
      const loads = async () => callsNamed(await takeStandInCalls(page), 'get_tasks').length;
      // Shown again while the clock stands still, so that its timer starts at a known time: when the
      // page first opened, the clock may still have been running.
      await page.click('nav [data-page="notes"]');
      await page.click('nav [data-page="tasks"]');
      await callsUntil(page, 'get_tasks');
      await page.waitForTimeout(50);
      await takeStandInCalls(page);
      await page.clock.runFor(7_900);
      expect(await loads()).toBe(0);
      await page.clock.runFor(100);
      expect(await loads()).toBe(1);
      await page.clock.runFor(16_000);
      expect(await loads()).toBe(2);
      await page.click('nav [data-page="notes"]');
      await page.clock.runFor(24_000);
      expect(await loads()).toBe(0);
    }, { fixedTime: undefined, pausedClock: NOW });
  });

  it.each([
    ['no tasks at all', [], 'Nothing on your list yet. Add something above to get started.'],
    ['every task done', [task(1, 'Alpha', { done: true })], "Nothing open — everything's done."],
  ])('with %s says so', async (_case, tasks, message) => {
    await withTasks(tasks, async (page) => {
      expect(await page.textContent('[data-open-tasks]')).toBe(message);
    });
  });
});

describe('adding, ticking, editing and removing', () => {
  it('adds the trimmed text on Enter or the button and ignores a blank one', async () => {
    await withTasks([], async (page) => {
      await page.fill('input[placeholder="Add a task…"]', '   ');
      await page.press('input[placeholder="Add a task…"]', 'Enter');
      await page.click('text=Add task');
      await page.fill('input[placeholder="Add a task…"]', '  Water the plants ');
      await page.press('input[placeholder="Add a task…"]', 'Enter');
      const calls = await callsUntil(page, 'get_tasks');
      expect(callsNamed(calls, 'add_task').map((c) => c.args)).toEqual([{ text: 'Water the plants' }]);
      expect(await page.inputValue('input[placeholder="Add a task…"]')).toBe('');
    });
  });

  it('ticks and unticks, and removes at once', async () => {
    await withTasks([task(1, 'Alpha'), task(2, 'Bravo', { done: true })], async (page) => {
      await row(page, 1).locator('[role="checkbox"]').click();
      expect(callsNamed(await callsUntil(page, 'get_tasks'), 'set_task_done').map((c) => c.args)).toEqual([{ id: 1, done: true }]);
      await page.click('text=Show completed (1)');
      expect(await row(page, 2).locator('[role="checkbox"]').getAttribute('title')).toBe('Mark not done');
      await row(page, 2).locator('[role="checkbox"]').click();
      expect(callsNamed(await callsUntil(page, 'get_tasks'), 'set_task_done').map((c) => c.args)).toEqual([{ id: 2, done: false }]);
      await row(page, 1).hover();
      await row(page, 1).locator('button[title="Remove"]').click();
      expect(callsNamed(await callsUntil(page, 'get_tasks'), 'remove_task').map((c) => c.args)).toEqual([{ id: 1 }]);
    });
  });

  it('edits a text: trimmed on Enter, restored when blank, unchanged or on Escape', async () => {
    await withTasks([task(1, 'Alpha')], async (page) => {
      const edit = async (typed: string, key: 'Enter' | 'Escape' | 'Tab') => {
        await row(page, 1).locator('span[title="Edit"]').click();
        await row(page, 1).locator('input').fill(typed);
        await row(page, 1).locator('input').press(key);
        await row(page, 1).locator('span[title="Edit"]').waitFor();
      };
      await edit('    ', 'Enter');
      await edit('Alpha ', 'Tab');
      await edit('Changed but escaped', 'Escape');
      await page.waitForTimeout(100);
      expect(callsNamed(await takeStandInCalls(page), 'edit_task')).toEqual([]);
      expect(await row(page, 1).locator('span[title="Edit"]').textContent()).toBe('Alpha');
      await edit('  Alpha two ', 'Tab');
      expect(callsNamed(await callsUntil(page, 'get_tasks'), 'edit_task').map((c) => c.args)).toEqual([{ id: 1, text: 'Alpha two' }]);
    });
  });
});

describe('the due pop-over', () => {
  it('proposes today at 09:00, moves only the date with a quick button and saves local time', async () => {
    await withTasks([task(1, 'Alpha')], async (page) => {
      await row(page, 1).hover();
      await row(page, 1).locator('button[title="Set a reminder"]').click();
      const popover = page.locator('[data-due-popover]');
      expect(await popover.locator('input[type="date"]').inputValue()).toBe('2026-03-05');
      expect(await popover.locator('input[type="time"]').inputValue()).toBe('09:00');
      expect(await popover.locator('button[aria-pressed="true"]').textContent()).toBe('Today');
      expect(await popover.locator('text=Clear').count()).toBe(0);
      await popover.locator('text=Next week').click();
      expect(await popover.locator('input[type="date"]').inputValue()).toBe('2026-03-12');
      expect(await popover.locator('input[type="time"]').inputValue()).toBe('09:00');
      expect(await popover.locator('button[aria-pressed="true"]').textContent()).toBe('Next week');
      await popover.locator('input[type="time"]').fill('07:45');
      await popover.locator('text=Save').click();
      const calls = await callsUntil(page, 'get_tasks');
      // 12 March 07:45 in Madrid is 06:45 UTC.
      expect(callsNamed(calls, 'set_task_due').map((c) => c.args)).toEqual([{ id: 1, dueTs: Date.UTC(2026, 2, 12, 6, 45) / 1000 }]);
      expect(await popover.count()).toBe(0);
    });
  });

  it('opens on the due time, shows a passed one in the caution colour, saves it again and clears it', async () => {
    const due = Date.UTC(2026, 2, 4, 16, 15) / 1000;
    await withTasks([task(1, 'Alpha', { due_ts: due })], async (page) => {
      const control = row(page, 1).locator('[data-due-text]');
      expect(await control.textContent()).toBe('Yesterday at 5:15 pm');
      expect(await control.getAttribute('data-overdue')).toBe('');
      expect(await control.evaluate((node) => node.style.color)).toBe('var(--nuvra-caution-deep)');
      await control.click();
      const popover = page.locator('[data-due-popover]');
      expect(await popover.locator('input[type="date"]').inputValue()).toBe('2026-03-04');
      expect(await popover.locator('input[type="time"]').inputValue()).toBe('17:15');
      // A past time is accepted as it is; Enter saves like the button.
      await popover.locator('input[type="time"]').press('Enter');
      expect(callsNamed(await callsUntil(page, 'get_tasks'), 'set_task_due').map((c) => c.args)).toEqual([{ id: 1, dueTs: due }]);
      await control.click();
      await popover.locator('text=Clear').click();
      expect(callsNamed(await callsUntil(page, 'get_tasks'), 'set_task_due').map((c) => c.args)).toEqual([{ id: 1, dueTs: null }]);
    });
  });

  it('closes without saving on Escape, passing Escape on to the bar, and on a press outside', async () => {
    await withTasks([task(1, 'Alpha'), task(2, 'Bravo')], async (page) => {
      await row(page, 1).hover();
      await row(page, 1).locator('button[title="Set a reminder"]').click();
      // The remove button stays out of reach while the pop-over is open.
      expect(await row(page, 1).locator('button[title="Remove"]').isDisabled()).toBe(true);
      await page.locator('[data-due-popover] input[type="date"]').press('Escape');
      expect(await page.locator('[data-due-popover]').count()).toBe(0);
      await row(page, 1).hover();
      await row(page, 1).locator('button[title="Set a reminder"]').click();
      await page.mouse.click(700, 30);
      expect(await page.locator('[data-due-popover]').count()).toBe(0);
      // A press on another row's grip is a press outside too, though the grip cancels the mouse events
      // that would follow its pointer press.
      await row(page, 1).hover();
      await row(page, 1).locator('button[title="Set a reminder"]').click();
      await row(page, 2).hover();
      await row(page, 2).locator('[data-grip]').waitFor({ state: 'visible' });
      const grip = (await row(page, 2).locator('[data-grip]').boundingBox())!;
      await page.mouse.move(grip.x + grip.width / 2, grip.y + grip.height / 2);
      await page.mouse.down();
      expect(await page.locator('[data-due-popover]').count()).toBe(0);
      await page.mouse.up();
      const calls = await takeStandInCalls(page);
      expect(callsNamed(calls, 'hub_escape')).toHaveLength(1);
      expect(callsNamed(calls, 'set_task_due')).toEqual([]);
    });
  });
});

// Drags the grip of task `id` by `rows` row heights (the height of its row's container).
async function dragBy(page: Page, id: number, rows: number): Promise<void> {
  const container = row(page, id).locator('xpath=..');
  const height = (await container.boundingBox())!.height;
  await row(page, id).hover();
  const grip = (await row(page, id).locator('[data-grip]').boundingBox())!;
  const x = grip.x + grip.width / 2;
  const y = grip.y + grip.height / 2;
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.move(x, y + (rows * height) / 2, { steps: 2 });
  await page.mouse.move(x, y + rows * height, { steps: 2 });
  await page.mouse.up();
}

describe('drag reorder', () => {
  // A done, then B, C and D open: the done task is not among the indexes.
  const tasks = [task(1, 'A', { done: true }), task(2, 'B'), task(3, 'C'), task(4, 'D'), task(5, 'E', { done: true })];

  // One hub for every case: the stand-in answers the same list again, so each drag starts from it.
  it('sends the open index the drop lands on, and nothing for a drop in place', async () => {
    const cases = [
      ['C above B', 3, -1, 0],
      ['exactly half a row down', 2, 0.5, 1],
      ['B to the bottom', 2, 2, 2],
      ['far below the last row', 2, 40, 2],
      ['far above the first row', 4, -40, 0],
      ['exactly half a row up', 3, -0.5, null],
      ['a third of a row down', 3, 0.33, null],
      ['above the first row from the first', 2, -3, null],
    ] as const;
    await withTasks(tasks, async (page) => {
      for (const [name, id, rows, newIndex] of cases) {
        await dragBy(page, id, rows);
        if (newIndex === null) {
          await page.waitForTimeout(100);
          expect(callsNamed(await takeStandInCalls(page), 'reorder_task'), name).toEqual([]);
        } else {
          expect(callsNamed(await callsUntil(page, 'reorder_task'), 'reorder_task').map((c) => c.args), name).toEqual([{ id, newIndex }]);
        }
        await page.mouse.move(700, 30);
      }
    });
  });

  it('moves the passed rows out of the way while dragging and keeps the order until the reload', async () => {
    await withTasks(tasks, async (page) => {
      await row(page, 4).hover();
      const grip = (await row(page, 4).locator('[data-grip]').boundingBox())!;
      await page.mouse.move(grip.x + 5, grip.y + 5);
      await page.mouse.down();
      await page.mouse.move(grip.x + 5, grip.y + 5 - 88, { steps: 4 });
      const shifts = await page.locator('[data-open-tasks] > div').evaluateAll((nodes) => nodes.map((n) => (n as HTMLElement).style.transform));
      expect(shifts).toEqual(['translateY(44px)', 'translateY(44px)', 'translateY(-88px)']);
      await scriptStandIn(page, { answers: healthyAnswers({ get_tasks: [tasks[0], tasks[3], tasks[1], tasks[2], tasks[4]] }) });
      await page.mouse.up();
      expect(callsNamed(await callsUntil(page, 'get_tasks'), 'reorder_task').map((c) => c.args)).toEqual([{ id: 4, newIndex: 0 }]);
      await expect.poll(() => openTexts(page)).toEqual(['D', 'B', 'C']);
    });
  });
  it('puts the rows back when a reload takes the dragged task away mid-drag', async () => {
    await withTasks(tasks, async (page) => {
      // A key press on another row's check box brings a reload while the pointer is still down.
      await row(page, 2).locator('[role="checkbox"]').focus();
      await row(page, 4).hover();
      const grip = (await row(page, 4).locator('[data-grip]').boundingBox())!;
      await page.mouse.move(grip.x + 5, grip.y + 5);
      await page.mouse.down();
      await page.mouse.move(grip.x + 5, grip.y + 5 - 88, { steps: 4 });
      // D was completed elsewhere meanwhile.
      await scriptStandIn(page, { answers: healthyAnswers({ get_tasks: [tasks[0], tasks[1], tasks[2], { ...tasks[3], done: true }, tasks[4]] }) });
      await page.keyboard.press('Space');
      await callsUntil(page, 'get_tasks');
      await expect.poll(() => openTexts(page)).toEqual(['B', 'C']);
      await page.mouse.up();
      const shifts = await page.locator('[data-open-tasks] > div').evaluateAll((nodes) => nodes.map((n) => (n as HTMLElement).style.transform));
      expect(shifts).toEqual(['', '']);
    });
  });
});

describe('against the real core', () => {
  const core = useSuiteTestHost();

  it('adds tasks, and a drag over a done task lands where the open order says', async () => {
    const { context, page } = await openRecordsHubOnCore(session.browser, session.server, core.host, { page: 'tasks' });
    try {
      const field = page.locator('input[placeholder="Añade una tarea…"]');
      for (const text of ['Uno', 'Dos', 'Tres', 'Cuatro']) {
        await field.fill(text);
        await field.press('Enter');
        await page.locator(`[data-open-tasks] span[role="button"]:text-is("${text}")`).waitFor();
      }
      const stored = await invokeCore<TaskItem[]>(page, 'get_tasks');
      const id = (text: string) => stored.find((t) => t.text === text)!.id;
      // "Dos" done: the open list is Uno, Tres, Cuatro.
      await row(page, id('Dos')).locator('[role="checkbox"]').click();
      await expect.poll(() => openTexts(page)).toEqual(['Uno', 'Tres', 'Cuatro']);
      // Cuatro up one row: before Tres, and so after the done Dos.
      await dragBy(page, id('Cuatro'), -1);
      await expect.poll(async () => (await invokeCore<TaskItem[]>(page, 'get_tasks')).map((t) => t.text)).toEqual([
        'Uno', 'Dos', 'Cuatro', 'Tres',
      ]);
      await expect.poll(() => openTexts(page)).toEqual(['Uno', 'Cuatro', 'Tres']);
      // Uno far down: to the end of the whole list.
      await dragBy(page, id('Uno'), 10);
      await expect.poll(async () => (await invokeCore<TaskItem[]>(page, 'get_tasks')).map((t) => t.text)).toEqual([
        'Dos', 'Cuatro', 'Tres', 'Uno',
      ]);
      expect(await pageText(page)).not.toMatch(/undefined|\[object|NaN/);
    } finally {
      await context.close();
    }
  });
});
