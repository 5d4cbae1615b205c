// The home page with the dictation history, and the Kovi Cloud page's history card on its own
// (e2e/pages/cloud_history.html), in a real browser against the stand-in bridge and the real core.
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';

import type { CloudHistoryItem, HistoryEntry, Settings, StatsSummary, TaskItem } from '../src/bridge/types';
import { EMPTY_STATS } from '../src/bridge/fallbacks';
import { healthyAnswers, HUB_PAGE } from './support/hub';
import { invokeCore, openOnTestHost } from './support/records_hub';
import { usePageSession } from './support/session';
import { callsNamed, callsUntil, emitFromStandIn, type StandInCall, takeStandInCalls, useStandInBridge } from './support/stand_in';
import { startTestHost, type TestHost } from './support/test_host';

const CLOUD_PROBE = '/e2e/pages/cloud_history.html';

const session = usePageSession();

interface Opening {
  answers?: Record<string, unknown>;
  // Stored lists that answer as many entries as the call's `limit` asks for.
  stored?: { get_history?: HistoryEntry[]; get_cloud_history?: CloudHistoryItem[] };
  timezoneId?: string;
  // The page's clock stands still at this moment (timers still run).
  fixedTime?: Date;
  pagePath?: string;
}

// A context per test: the stand-in bridge, a clipboard that records what is written, and the stored
// lists behind the limit-taking commands.
async function open({ answers = {}, stored = {}, timezoneId = 'UTC', fixedTime, pagePath = HUB_PAGE }: Opening) {
  const context = await session.browser.newContext({ timezoneId, viewport: { width: 920, height: 900 } });
  await useStandInBridge(context, { answers: healthyAnswers(answers) });
  await context.addInitScript((lists) => {
    const w = window as unknown as { __stored: Record<string, unknown[]>; __copied: string[] };
    w.__stored = lists;
    w.__copied = [];
    for (const name of Object.keys(lists)) {
      Object.defineProperty(window.__standIn.answers, name, {
        enumerable: true,
        configurable: true,
        get() {
          const asked = window.__standIn.calls.filter((call) => call.name === name).at(-1);
          return w.__stored[name]!.slice(0, Number(asked?.args.limit ?? 0));
        },
      });
    }
    Object.defineProperty(navigator, 'clipboard', {
      value: { writeText: async (text: string) => void w.__copied.push(text) },
    });
  }, stored);
  if (fixedTime) await context.clock.setFixedTime(fixedTime);
  const page = await context.newPage();
  await page.goto(session.server.url(pagePath));
  return { context, page };
}

async function withPage(opening: Opening, test: (page: Page) => Promise<void>): Promise<void> {
  const { context, page } = await open(opening);
  try {
    await test(page);
  } finally {
    await context.close();
  }
}


// Waits until the page has sent `action` and, after it, `reread` (the list coming back from the core),
// and answers every call made so far.
async function actionThenReread(page: Page, action: string, reread: string): Promise<StandInCall[]> {
  await page.waitForFunction(
    ([first, then]) => {
      const names = window.__standIn.calls.map((call) => call.name);
      const at = names.indexOf(first);
      return at >= 0 && names.indexOf(then, at + 1) > at;
    },
    [action, reread] as const,
  );
  return takeStandInCalls(page);
}

function entry(index: number, fields: Partial<HistoryEntry> = {}): HistoryEntry {
  return {
    ts_unix: 1_800_000_000 - index * 600,
    text: `Dictation number ${index}`,
    words: 3,
    app: null,
    tag: null,
    transform: null,
    clip: false,
    cloud_instruction: null,
    ...fields,
  };
}

const entries = (count: number) => Array.from({ length: count }, (_, index) => entry(index));
const rows = (page: Page) => page.locator('[data-history-entry]');
const rowTexts = (page: Page) => page.locator('[data-history-entry] [data-entry-text]').allTextContents();
const loadMore = (page: Page) => page.locator('[data-load-more] button');

// The visible labels of a page, for checks that no text key is missing.
function missingLabels(page: Page, root: string): Promise<string[]> {
  return page.evaluate((selector) => {
    const missing: string[] = [];
    const scope = document.querySelector(selector)!;
    for (const node of scope.querySelectorAll('button, option, input, [title]')) {
      const element = node as HTMLElement;
      const label =
        element.tagName === 'INPUT' ? (element as HTMLInputElement).placeholder || element.title : element.textContent?.trim() || element.title;
      if (!label && !(element.tagName === 'INPUT' && (element as HTMLInputElement).type === 'checkbox')) missing.push(element.outerHTML.slice(0, 80));
    }
    if (/undefined|\[object|NaN/.test((scope as HTMLElement).innerText)) missing.push('text: ' + (scope as HTMLElement).innerText);
    return missing;
  }, root);
}

describe('dictation history: paging', () => {
  it('offers "Load more" once for exactly 200 entries; pressing it asks for 400 and the button goes', async () => {
    await withPage({ stored: { get_history: entries(200) } }, async (page) => {
      await loadMore(page).waitFor();
      expect(await rows(page).count()).toBe(200);
      await takeStandInCalls(page);
      await loadMore(page).click();
      const calls = await callsUntil(page, 'get_history');
      expect(callsNamed(calls, 'get_history')[0]!.args).toEqual({ limit: 400 });
      await loadMore(page).waitFor({ state: 'detached' });
      expect(await rows(page).count()).toBe(200);
    });
  });

  it('loads the whole history before searching, and "Load more" does not come back', async () => {
    const stored = entries(350);
    stored[10] = entry(10, { text: 'The needle in the stack' });
    stored[300] = entry(300, { text: 'Another NEEDLE, far down' });
    await withPage({ stored: { get_history: stored } }, async (page) => {
      await loadMore(page).waitFor();
      await takeStandInCalls(page);
      await page.fill('[data-history-search]', '  needle ');
      const calls = await callsUntil(page, 'get_history');
      expect(callsNamed(calls, 'get_history')[0]!.args).toEqual({ limit: 100_000 });
      await expect.poll(() => rowTexts(page)).toEqual(['The needle in the stack', 'Another NEEDLE, far down']);
      await page.fill('[data-history-search]', '');
      await expect.poll(() => rows(page).count()).toBe(350);
      expect(await loadMore(page).count()).toBe(0);
      await page.fill('[data-history-search]', 'haystack');
      await page.waitForSelector('text=No dictations match “haystack”.');
    });
  });
  it('keeps the whole history when a "Load more" answer arrives after it', async () => {
    await withPage({ stored: { get_history: entries(350) } }, async (page) => {
      await loadMore(page).waitFor();
      // The next page's answer waits for the test; every other read answers at once.
      await page.evaluate(() => {
        const w = window as unknown as { __stored: Record<string, unknown[]>; __answerPage?: () => void };
        Object.defineProperty(window.__standIn.answers, 'get_history', {
          get() {
            const limit = Number(window.__standIn.calls.filter((call) => call.name === 'get_history').at(-1)!.args.limit);
            const answer = w.__stored.get_history!.slice(0, limit);
            return limit === 400 ? new Promise((resolve) => (w.__answerPage = () => resolve(answer))) : answer;
          },
        });
      });
      await loadMore(page).click();
      await page.waitForFunction(() => (window as unknown as { __answerPage?: () => void }).__answerPage !== undefined);
      await page.fill('[data-history-search]', 'needle');
      await page.waitForFunction(() => window.__standIn.calls.some((call) => call.name === 'get_history' && call.args.limit === 100_000));
      await takeStandInCalls(page);
      await page.evaluate(() => (window as unknown as { __answerPage: () => void }).__answerPage());
      // A limit that fell back to the page would read that page again at once.
      await page.waitForTimeout(300);
      expect(callsNamed(await takeStandInCalls(page), 'get_history').map((call) => call.args.limit)).not.toContain(400);
    });
  });
});

describe('dictation history: periods and days in a fixed time zone', () => {
  // 09:00 in Los Angeles on Tuesday 10 March 2026; summer time began there on Sunday the 8th, so the
  // last week holds a 23-hour day.
  const now = new Date('2026-03-10T16:00:00Z');
  const at = (iso: string) => Date.parse(iso) / 1000;
  const nowUnix = now.getTime() / 1000;
  const stored = [
    entry(0, { ts_unix: at('2026-03-10T07:00:00Z'), text: 'local midnight today' }),
    entry(1, { ts_unix: at('2026-03-10T06:59:00Z'), text: 'late last night' }),
    entry(2, { ts_unix: nowUnix - 7 * 86_400, text: 'seven days ago to the second' }),
    entry(3, { ts_unix: nowUnix - 7 * 86_400 - 1, text: 'one second earlier' }),
  ];

  it('shows "This week" as the last 7 × 24 hours, "Today" as the local date, and days by local date', async () => {
    await withPage({ stored: { get_history: stored }, timezoneId: 'America/Los_Angeles', fixedTime: now }, async (page) => {
      await rows(page).first().waitFor();
      expect(await page.locator('[data-day-group]').evaluateAll((nodes) => nodes.map((n) => n.getAttribute('data-day-group')))).toEqual([
        'Today',
        'Yesterday',
        'Mar 3',
      ]);
      expect(await page.locator('[data-history-entry]').first().innerText()).toContain('3/10\n12:00 am');

      await page.click('[data-filter-button]');
      await page.click('[data-filter-panel="open"] >> role=radio[name="This week"]');
      await expect.poll(() => rowTexts(page)).toEqual(['local midnight today', 'late last night', 'seven days ago to the second']);
      expect(await page.textContent('[data-filter-count]')).toBe('1');

      await page.click('[data-filter-panel="open"] >> role=radio[name="Today"]');
      await expect.poll(() => rowTexts(page)).toEqual(['local midnight today']);
      // The chosen period again returns to all time.
      await page.click('[data-filter-panel="open"] >> role=radio[name="Today"]');
      await expect.poll(() => rows(page).count()).toBe(4);
      expect(await page.locator('[data-filter-count]').count()).toBe(0);
    });
  });
});

describe('dictation history: filters and requests from the bar', () => {
  const stored = [
    entry(0, { text: 'Short note', words: 19, app: 'WINWORD.EXE', tag: 'work' }),
    entry(1, { text: 'Medium note', words: 75, app: 'slack.exe' }),
    entry(2, { text: 'Long note about the plan', words: 76, app: 'slack.exe', tag: 'home' }),
  ];

  it('narrows by application, length and tag, and "Clear filters" keeps the search', async () => {
    await withPage({ stored: { get_history: stored }, answers: { get_tags: ['home', 'work'] } }, async (page) => {
      await rows(page).first().waitFor();
      await page.click('[data-filter-button]');
      // Sorted by the reported names, shown by their display names.
      expect(await page.locator('[data-filter="app"] option').allTextContents()).toEqual(['Any app', 'Word', 'Slack']);
      expect(await page.locator('[data-filter="length"] option').allTextContents()).toEqual([
        'Any length',
        'Short (< 20 words)',
        'Medium (20–75 words)',
        'Long (75+ words)',
      ]);
      await page.selectOption('[data-filter="app"]', 'slack.exe');
      await page.selectOption('[data-filter="length"]', 'medium');
      await expect.poll(() => rowTexts(page)).toEqual(['Medium note']);
      await page.selectOption('[data-filter="length"]', 'long');
      await page.selectOption('[data-filter="tag"]', 'home');
      await page.fill('[data-history-search]', 'plan');
      await expect.poll(() => rowTexts(page)).toEqual(['Long note about the plan']);
      expect(await page.textContent('[data-filter-count]')).toBe('3');
      await page.selectOption('[data-filter="tag"]', 'work');
      await page.waitForSelector('text=No dictations match “plan”.');
      await page.fill('[data-history-search]', '');
      await page.waitForSelector('text=No dictations match these filters.');
      await page.click('[data-clear-filters]');
      await expect.poll(() => rows(page).count()).toBe(3);
      expect(await page.locator('[data-clear-filters]').count()).toBe(0);
    });
  });

  it('applies an open-history request, and again after another page was shown', async () => {
    await withPage({ stored: { get_history: stored }, answers: { get_tags: ['home', 'work'] } }, async (page) => {
      await page.click('[data-filter-button]');
      await page.fill('[data-history-search]', 'something else');
      await emitFromStandIn(page, 'kovi://hub/open-history', { tag: 'home', query: 'plan' });
      await expect.poll(() => page.inputValue('[data-history-search]')).toBe('plan');
      expect(await page.inputValue('[data-filter="tag"]')).toBe('home');
      // The filter panel stays as it was.
      expect(await page.getAttribute('[data-filter-panel]', 'data-filter-panel')).toBe('open');
      await expect.poll(() => rowTexts(page)).toEqual(['Long note about the plan']);

      await page.click('nav [data-page="tasks"]');
      await page.click('nav [data-page="home"]');
      await expect.poll(() => page.inputValue('[data-history-search]')).toBe('plan');
      expect(await page.inputValue('[data-filter="tag"]')).toBe('home');
      await expect.poll(() => rowTexts(page)).toEqual(['Long note about the plan']);

      // The same request again, with no query: the search text is emptied.
      await emitFromStandIn(page, 'kovi://hub/open-history', { tag: 'work', query: null });
      await expect.poll(() => page.inputValue('[data-history-search]')).toBe('');
      await expect.poll(() => rowTexts(page)).toEqual(['Short note']);
    });
  });
});

describe('dictation history: editing an entry', () => {
  const tagged = entry(0, { text: 'Tagged entry', tag: 'work' });
  const plain = entry(1, { text: 'Plain entry' });

  it('commits a trimmed tag, clears a blank one with null, and sends nothing for the same tag', async () => {
    await withPage({ stored: { get_history: [tagged, plain] }, answers: { get_tags: ['work'] } }, async (page) => {
      const first = rows(page).nth(0);
      await first.locator('[data-tag-chip]').click();
      await page.keyboard.press('Enter');
      await page.waitForTimeout(100);
      expect(callsNamed(await takeStandInCalls(page), 'set_history_tag')).toEqual([]);

      await first.locator('[data-tag-chip]').click();
      await page.fill('[data-tag-editor]', '   ');
      await page.keyboard.press('Enter');
      // The list and the tags come back from the core.
      let calls = await actionThenReread(page, 'set_history_tag', 'get_tags');
      expect(callsNamed(calls, 'set_history_tag')[0]!.args).toEqual({ tsUnix: tagged.ts_unix, text: 'Tagged entry', tag: null });
      expect(callsNamed(calls, 'get_history')).not.toHaveLength(0);

      // "+ Tag" shows only on the hovered row; leaving the field commits, Escape restores.
      const second = rows(page).nth(1);
      expect(await second.locator('[data-add-tag]').isVisible()).toBe(false);
      await second.hover();
      await second.locator('[data-add-tag]').click();
      expect(await page.locator('[data-tag-editor]').getAttribute('list')).toBe('kovi-tag-options');
      await page.fill('[data-tag-editor]', 'ignored');
      await page.keyboard.press('Escape');
      await page.waitForTimeout(100);
      expect(callsNamed(await takeStandInCalls(page), 'set_history_tag')).toEqual([]);
      await second.locator('[data-add-tag]').click();
      await page.fill('[data-tag-editor]', '  home ');
      await page.click('h1');
      calls = await callsUntil(page, 'set_history_tag');
      expect(callsNamed(calls, 'set_history_tag')[0]!.args).toEqual({ tsUnix: plain.ts_unix, text: 'Plain entry', tag: 'home' });
    });
  });

  it('edits the text with Ctrl+Enter, keeps it for blanks and Escape, and removes without asking', async () => {
    await withPage({ stored: { get_history: [tagged, plain] } }, async (page) => {
      const first = rows(page).nth(0);
      await first.locator('[data-entry-text]').click();
      await page.fill('[data-text-editor]', '   \n ');
      await page.keyboard.press('Control+Enter');
      await first.locator('[data-text-editor]').waitFor({ state: 'detached' });
      await first.locator('[data-entry-text]').click();
      await page.fill('[data-text-editor]', 'Thrown away');
      await page.keyboard.press('Escape');
      expect(await first.locator('[data-entry-text]').textContent()).toBe('Tagged entry');
      await page.waitForTimeout(100);
      expect(callsNamed(await takeStandInCalls(page), 'set_history_text')).toEqual([]);

      await first.locator('[data-entry-text]').click();
      await page.fill('[data-text-editor]', '  The new text ');
      await page.keyboard.press('Control+Enter');
      let calls = await callsUntil(page, 'set_history_text');
      expect(callsNamed(calls, 'set_history_text')[0]!.args).toEqual({ tsUnix: tagged.ts_unix, text: 'Tagged entry', newText: 'The new text' });

      await rows(page).nth(1).hover();
      await rows(page).nth(1).locator('[data-remove]').click();
      calls = await actionThenReread(page, 'delete_history_entry', 'get_history');
      expect(callsNamed(calls, 'delete_history_entry')[0]!.args).toEqual({ tsUnix: plain.ts_unix, text: 'Plain entry' });
    });
  });

  it.each([
    ['the tag editor closed by Enter', '[data-add-tag]', '[data-tag-editor]', 'Enter'],
    ['the tag editor closed by Escape', '[data-add-tag]', '[data-tag-editor]', 'Escape'],
    ['the text editor closed by Ctrl+Enter', '[data-entry-text]', '[data-text-editor]', 'Control+Enter'],
    ['the text editor closed by Escape', '[data-entry-text]', '[data-text-editor]', 'Escape'],
  ])('hides the row actions again once the pointer has left, after %s', async (_name, opener, editor, key) => {
    await withPage({ stored: { get_history: [tagged, plain] } }, async (page) => {
      const second = rows(page).nth(1);
      await second.hover();
      await second.locator(opener).click();
      await page.fill(editor, 'Something new');
      await page.keyboard.press(key);
      await second.locator(editor).waitFor({ state: 'detached' });
      // The pointer moves on inside the row before it leaves, as a hand does: Chromium sends no leave
      // for a node that was swapped out under a pointer standing still.
      await second.hover({ position: { x: 6, y: 12 } });
      await page.mouse.move(5, 5);
      for (const action of ['[data-add-tag]', '[data-copy]', '[data-remove]']) {
        await expect.poll(() => second.locator(action).isVisible(), { message: action }).toBe(false);
      }
    });
  });

  it('keeps the copy check in view after the pointer leaves, then hides the actions; keyboard focus shows them', async () => {
    await withPage({ stored: { get_history: [tagged, plain] } }, async (page) => {
      const second = rows(page).nth(1);
      await second.hover();
      await second.locator('[data-copy]').click();
      await second.hover({ position: { x: 6, y: 12 } });
      await page.mouse.move(5, 5);
      expect(await second.locator('[data-copy][title="Copied"]').isVisible()).toBe(true);
      expect(await second.locator('[data-remove]').isVisible()).toBe(false);
      await expect.poll(() => second.locator('[data-copy]').isVisible(), { timeout: 3_000 }).toBe(false);

      // Tabbing from the search field past the filter button reaches the first row's tag.
      await page.focus('[data-history-search]');
      await page.keyboard.press('Tab');
      await page.keyboard.press('Tab');
      expect(await page.evaluate(() => document.activeElement?.hasAttribute('data-tag-chip'))).toBe(true);
      await expect.poll(() => rows(page).nth(0).locator('[data-remove]').isVisible()).toBe(true);
    });
  });

  it('shows the cloud line over the application, marks clips, clamps long texts and copies', async () => {
    const long = Array.from({ length: 12 }, (_, i) => `Line ${i + 1}`).join('\n');
    const stored = [
      entry(0, { text: 'Cloud answer', app: 'chrome.exe', cloud_instruction: 'summarize this' }),
      entry(1, { text: 'A clip', app: 'chrome.exe', clip: true }),
      entry(2, { text: long }),
    ];
    await withPage({ stored: { get_history: stored } }, async (page) => {
      await rows(page).first().waitFor();
      expect(await rows(page).nth(0).locator('[data-entry-foot]').textContent()).toBe('Kovi Cloud · summarize this');
      expect(await rows(page).nth(0).locator('[data-cloud-mark]').getAttribute('title')).toBe('Kovi Cloud · summarize this');
      expect(await rows(page).nth(1).locator('[data-entry-foot]').textContent()).toBe('Chrome');
      expect(await rows(page).nth(1).locator('[data-clip-mark]').getAttribute('title')).toBe('Clipped from a highlight, not dictated');
      expect(await rows(page).nth(1).locator('[data-show-more]').count()).toBe(0);

      const third = rows(page).nth(2);
      const clampedHeight = (await third.locator('[data-entry-text]').boundingBox())!.height;
      await third.locator('[data-show-more]:has-text("Show more")').click();
      expect((await third.locator('[data-entry-text]').boundingBox())!.height).toBeGreaterThan(clampedHeight * 1.5);
      await third.locator('[data-show-more]:has-text("Show less")').click();

      await rows(page).nth(0).hover();
      await rows(page).nth(0).locator('[data-copy]').click();
      await rows(page).nth(0).locator('[data-copy][title="Copied"]').waitFor();
      expect(await page.evaluate(() => (window as unknown as { __copied: string[] }).__copied)).toEqual(['Cloud answer']);
      expect(callsNamed(await takeStandInCalls(page), 'copy_to_clipboard')).toEqual([]);
    });
  });
});

describe('home page: greeting, today and tasks', () => {
  const stats = (words: number, secs: number): StatsSummary => ({ ...EMPTY_STATS, words_today: words, time_saved_today_secs: secs });
  const task = (id: number, text: string, done = false): TaskItem => ({
    id,
    text,
    done,
    created_ts: 0,
    due_ts: null,
    acknowledged: false,
    recurrence: null,
  });

  it('greets by name and shows today’s figures, or the hint with the Windows key', async () => {
    const withName = (display_name: string) => ({ ...healthyAnswers().get_settings as Settings, display_name });
    await withPage({ answers: { get_settings: withName('  Ana '), get_stats: stats(1234, 780), get_history: [] } }, async (page) => {
      await page.waitForSelector('h1:text-is("Welcome Back, Ana")');
      await page.waitForSelector('[data-today-banner] >> text=You dictated 1,234 words today.');
      await page.waitForSelector('[data-today-banner] >> text=Kovi saved you 13 mins by speaking.');
      await page.waitForSelector('text=Your dictations will show up here. Hold your key and start speaking.');
    });
    await withPage({ answers: { get_settings: withName('  '), get_stats: stats(0, 0) } }, async (page) => {
      await page.waitForSelector('h1:text-is("Welcome Back")');
      await page.waitForSelector('[data-today-banner] >> text=Hold Left Ctrl and speak.');
      // The banner is dark in both themes: a near-white tagline and a lighter grey hint.
      const colour = (text: string) => page.locator(`[data-today-banner] >> text=${text}`).evaluate((node) => getComputedStyle(node).color);
      expect(await colour('Kovi works wherever you do.')).toBe('rgb(247, 249, 251)');
      expect(await colour('Hold Left Ctrl and speak.')).toBe('rgb(184, 192, 204)');
    });
  });

  it('shows the first two open tasks, ticks one off and hides the strip when none is left', async () => {
    const tasks = [task(1, 'Done already', true), task(2, 'Write the report'), task(3, 'Call the bank'), task(4, 'Water plants')];
    await withPage({ answers: { get_tasks: tasks } }, async (page) => {
      await page.waitForSelector('[data-view-all-tasks]:text-is("View all (3)")');
      expect(await page.locator('[data-strip-task]').allTextContents()).toEqual(['Write the report', 'Call the bank']);
      await takeStandInCalls(page);
      await page.evaluate(() => {
        window.__standIn.answers.get_tasks = [];
      });
      await page.click('[data-strip-task="3"] input');
      const calls = await callsUntil(page, 'get_tasks');
      expect(callsNamed(calls, 'set_task_done')[0]!.args).toEqual({ id: 3, done: true });
      await page.locator('[data-tasks-strip]').waitFor({ state: 'detached' });
    });
    await withPage({ answers: { get_tasks: [task(5, 'One more')] } }, async (page) => {
      await page.click('[data-view-all-tasks]');
      await page.waitForSelector('nav [aria-current="page"][data-page="tasks"]');
    });
  });

  it('shows every label in both languages', async () => {
    const stored = [entry(0, { tag: 'work', app: 'code.exe', clip: true, cloud_instruction: 'translate' }), entry(1, { words: 30 })];
    for (const [language, expected] of [
      ['english', ['Dictation history', 'This month', 'Any app']],
      ['spanish', ['Historial de dictado', 'Este mes', 'Cualquier app']],
    ] as const) {
      await withPage(
        { stored: { get_history: stored }, answers: { get_language: language, get_tags: ['work'], get_stats: stats(10, 90), get_tasks: [task(1, 'x')] } },
        async (page) => {
          await rows(page).first().waitFor();
          await page.click('[data-filter-button]');
          await page.selectOption('[data-filter="tag"]', 'work');
          await rows(page).nth(0).hover();
          const text = await page.locator('[data-home-page]').innerText();
          for (const label of expected) expect(text).toContain(label);
          expect(await missingLabels(page, '[data-home-page]'), language).toEqual([]);
        },
      );
    }
  });
});

function cloudItem(id: number, fields: Partial<CloudHistoryItem> = {}): CloudHistoryItem {
  return {
    id,
    ts_unix: 1_800_000_000 - id * 600,
    provider: 'gemini',
    instruction: `Instruction ${id}`,
    text: `Answer ${id}`,
    model: 'gemini-2.5-flash',
    input_tokens: 120,
    output_tokens: 45,
    truncated: false,
    app: null,
    tag: null,
    ...fields,
  };
}

const cloudItems = (count: number) => Array.from({ length: count }, (_, index) => cloudItem(index + 1));
const cloudRows = (page: Page) => page.locator('[data-cloud-entry]');
const cloudTexts = (page: Page) => page.locator('[data-cloud-entry] [data-entry-text]').allTextContents();

describe('cloud history card', () => {
  const openCloud = (stored: CloudHistoryItem[], answers: Record<string, unknown> = {}): Opening => ({
    stored: { get_cloud_history: stored },
    answers,
    pagePath: CLOUD_PROBE,
  });

  it('pages by 50, and a search first loads the whole history', async () => {
    await withPage(openCloud(cloudItems(120)), async (page) => {
      await loadMore(page).waitFor();
      expect(await cloudRows(page).count()).toBe(50);
      await takeStandInCalls(page);
      await loadMore(page).click();
      expect(callsNamed(await callsUntil(page, 'get_cloud_history'), 'get_cloud_history')[0]!.args).toEqual({ limit: 100 });
      await expect.poll(() => cloudRows(page).count()).toBe(100);
      await loadMore(page).waitFor();
    });
    await withPage(openCloud(cloudItems(50)), async (page) => {
      await loadMore(page).waitFor();
      await takeStandInCalls(page);
      await page.fill('[data-history-search]', 'answer 4');
      expect(callsNamed(await callsUntil(page, 'get_cloud_history'), 'get_cloud_history')[0]!.args).toEqual({ limit: 100_000 });
      await expect.poll(() => cloudTexts(page)).toEqual(['Answer 4', 'Answer 40', 'Answer 41', 'Answer 42', 'Answer 43', 'Answer 44', 'Answer 45', 'Answer 46', 'Answer 47', 'Answer 48', 'Answer 49']);
      await page.fill('[data-history-search]', '');
      await expect.poll(() => cloudRows(page).count()).toBe(50);
      expect(await loadMore(page).count()).toBe(0);
    });
  });

  it('filters by provider and tag, and says why nothing shows', async () => {
    const stored = [
      cloudItem(1, { provider: 'gemini', tag: 'work', instruction: 'Make this formal' }),
      cloudItem(2, { provider: 'anthropic', tag: 'home' }),
      cloudItem(3, { provider: 'open_ai' }),
    ];
    await withPage(openCloud(stored), async (page) => {
      await cloudRows(page).first().waitFor();
      expect(await page.locator('[data-provider-dot]').evaluateAll((nodes) => nodes.map((n) => getComputedStyle(n).backgroundColor))).toEqual([
        'rgb(78, 127, 255)',
        'rgb(201, 100, 66)',
        'rgb(16, 163, 127)',
      ]);
      expect(await cloudRows(page).nth(0).locator('[data-cloud-usage]').textContent()).toBe('gemini-2.5-flash · 120 in / 45 out tokens');
      await page.click('[data-filter-button]');
      expect(await page.locator('[data-filter="tag"] option').allTextContents()).toEqual(['Any tag', 'home', 'work']);
      await page.click('role=radio[name="Claude"]');
      await expect.poll(() => cloudTexts(page)).toEqual(['Answer 2']);
      await page.selectOption('[data-filter="tag"]', 'work');
      await page.waitForSelector('text=No results match this filter.');
      expect(await page.textContent('[data-filter-count]')).toBe('2');
      await page.fill('[data-history-search]', 'FORMAL');
      await page.waitForSelector('text=No results match “FORMAL”.');
      await page.click('[data-clear-filters]');
      await expect.poll(() => cloudTexts(page)).toEqual(['Answer 1']);
      expect(await page.inputValue('[data-history-search]')).toBe('FORMAL');
    });
    await withPage(openCloud([]), async (page) => {
      await page.waitForSelector('text=Your Kovi Cloud results will show up here. Say “Kovi Cloud” and an instruction to try it.');
      expect(await page.locator('[data-history-search]').count()).toBe(0);
    });
  });

  it('clears a blanked tag with null, keeps a blanked text, edits and removes, reading the list again', async () => {
    await withPage(openCloud([cloudItem(7, { tag: 'work' }), cloudItem(8)]), async (page) => {
      const first = cloudRows(page).nth(0);
      await first.locator('[data-tag-chip]').click();
      await page.fill('[data-tag-editor]', '  ');
      await page.keyboard.press('Enter');
      let calls = await actionThenReread(page, 'set_cloud_history_tag', 'get_cloud_history');
      expect(callsNamed(calls, 'set_cloud_history_tag')[0]!.args).toEqual({ id: 7, tag: null });

      await first.locator('[data-entry-text]').click();
      await page.fill('[data-text-editor]', '  ');
      await page.click('[data-cloud-history] h2');
      await first.locator('[data-text-editor]').waitFor({ state: 'detached' });
      await first.locator('[data-entry-text]').click();
      await page.fill('[data-text-editor]', ' Better answer ');
      await page.keyboard.press('Meta+Enter');
      calls = await actionThenReread(page, 'set_cloud_history_text', 'get_cloud_history');
      expect(callsNamed(calls, 'set_cloud_history_text').map((call) => call.args)).toEqual([{ id: 7, text: 'Better answer' }]);

      await cloudRows(page).nth(1).hover();
      expect(await cloudRows(page).nth(1).locator('[data-remove]').getAttribute('title')).toBe('Remove');
      await cloudRows(page).nth(1).locator('[data-remove]').click();
      calls = await actionThenReread(page, 'delete_cloud_history_entry', 'get_cloud_history');
      expect(callsNamed(calls, 'delete_cloud_history_entry')[0]!.args).toEqual({ id: 8 });
      expect(callsNamed(calls, 'get_cloud_history').at(-1)!.args).toEqual({ limit: 50 });
    });
  });

  it('shows every label in both languages', async () => {
    for (const [language, heading] of [
      ['english', 'CLOUD HISTORY'],
      ['spanish', 'HISTORIAL DE KOVI NUBE'],
    ] as const) {
      await withPage(openCloud([cloudItem(1, { tag: 'work' }), cloudItem(2, { provider: 'open_ai' })], { get_language: language }), async (page) => {
        await cloudRows(page).first().waitFor();
        await page.click('[data-filter-button]');
        await cloudRows(page).nth(1).hover();
        expect(await page.locator('[data-cloud-history] h2').innerText()).toBe(heading);
        expect(await missingLabels(page, '#root'), language).toEqual([]);
      });
    }
  });
});

// The real core, over a data folder that holds one dictation and one cloud answer in the stores' plain
// form of earlier versions, which the core reads and seals at start.
describe('with the real core', () => {
  let folder: string;
  let host: TestHost;
  const ts = Math.floor(Date.now() / 1000) - 120;

  beforeAll(async () => {
    folder = mkdtempSync(path.join(tmpdir(), 'nuvra-home-core-'));
    const data = path.join(folder, 'com.nuvra.nuvra');
    mkdirSync(data);
    const session = { ts_unix: ts, words: 4, duration_ms: 1500, chars: 24, text: 'Draft the quarterly plan', app: 'winword.exe', tag: null, transform: null, clip: false, cloud_instruction: null };
    writeFileSync(path.join(data, 'stats.json'), JSON.stringify({ sessions: [session] }));
    const answer = { ...cloudItem(0, { ts_unix: ts, text: 'A formal answer' }), tag: null };
    writeFileSync(path.join(data, 'cloud_history.json'), JSON.stringify({ items: [answer], lifetime_actions: 1, actions_by_month: {} }));
    host = await startTestHost({ dataFolder: folder });
  });

  afterAll(async () => {
    await host?.stop();
    if (folder) rmSync(folder, { recursive: true, force: true });
  });

  const openOnHost = (path: string) => openOnTestHost(session.browser, session.server, host, { viewport: { width: 920, height: 900 }, path });

  it('lists, tags and edits a dictation on the home page', async () => {
    const { context, page } = await openOnHost(HUB_PAGE);
    try {
      // A fresh data folder: leave the onboarding behind through the core itself, then load again.
      const settings = await invokeCore<Settings>(page, 'get_settings');
      await invokeCore(page, 'set_settings', { settings: { ...settings, language: 'english', language_chosen: true, onboarding_completed: true } });
      await page.reload();
      const row = rows(page).first();
      await row.locator('text=Draft the quarterly plan').waitFor();
      expect(await row.locator('[data-entry-foot]').textContent()).toBe('Word');

      await row.hover();
      await row.locator('[data-add-tag]').click();
      await page.fill('[data-tag-editor]', ' planning ');
      await page.keyboard.press('Enter');
      await row.locator('[data-tag-chip]:text-is("planning")').waitFor();
      await row.locator('[data-entry-text]').click();
      await page.fill('[data-text-editor]', 'Draft the yearly plan');
      await page.keyboard.press('Control+Enter');
      await row.locator('[data-entry-text]:text-is("Draft the yearly plan")').waitFor();

      const stored = await invokeCore<HistoryEntry[]>(page, 'get_history', { limit: 200 });
      expect(stored.map((e) => [e.ts_unix, e.text, e.tag])).toEqual([[ts, 'Draft the yearly plan', 'planning']]);
      expect(await invokeCore<string[]>(page, 'get_tags')).toEqual(['planning']);
    } finally {
      await context.close();
    }
  });

  it('lists, tags and edits an answer in the cloud history card', async () => {
    const { context, page } = await openOnHost(CLOUD_PROBE);
    try {
      const row = cloudRows(page).first();
      await row.locator('text=A formal answer').waitFor();
      await row.hover();
      await row.locator('[data-add-tag]').click();
      await page.fill('[data-tag-editor]', 'letters');
      await page.keyboard.press('Enter');
      await row.locator('[data-tag-chip]:text-is("letters")').waitFor();
      await row.locator('[data-entry-text]').click();
      await page.fill('[data-text-editor]', 'A shorter answer');
      await page.keyboard.press('Control+Enter');
      await row.locator('[data-entry-text]:text-is("A shorter answer")').waitFor();

      const stored = await invokeCore<CloudHistoryItem[]>(page, 'get_cloud_history', { limit: 50 });
      expect(stored.map((item) => [item.id, item.text, item.tag])).toEqual([[0, 'A shorter answer', 'letters']]);
    } finally {
      await context.close();
    }
  });
});
