// The Insights page in a real browser against the stand-in bridge, on a fixed clock in a fixed zone.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';

import { EMPTY_STATS, emptyMonthStats } from '../src/bridge/fallbacks';
import type { MonthlyStats, StatsSummary } from '../src/bridge/types';
import { HUB_PAGE, healthyAnswers, holdAnswers, pageText, releaseHeld } from './support/hub';
import { usePageSession } from './support/session';
import { callsNamed, callsUntil, scriptStandIn, takeStandInCalls, useStandInBridge } from './support/stand_in';

const session = usePageSession();

interface InsightsOptions {
  answers?: Record<string, unknown>;
  now: string;
  timezoneId: string;
}

// The hub on the Insights page, its clock standing still at `now` until a test moves it.
async function openInsights({ answers = {}, now, timezoneId }: InsightsOptions): Promise<Page> {
  session.context = await session.browser.newContext({ timezoneId, viewport: { width: 1100, height: 800 } });
  const clock = new Date(now);
  const month = emptyMonthStats(clock.getUTCFullYear(), clock.getUTCMonth() + 1);
  await useStandInBridge(session.context, { answers: healthyAnswers({ get_stats: EMPTY_STATS, get_monthly_stats: month, ...answers }) });
  const page = await session.context.newPage();
  await page.clock.install({ time: new Date(now) });
  await page.clock.pauseAt(new Date(new Date(now).getTime() + 1_000));
  await page.goto(session.server.url(HUB_PAGE));
  await page.click('nav [data-page="insights"]');
  await page.waitForSelector('[data-figure="time-saved"]');
  return page;
}

const stats = (fields: Partial<StatsSummary>): StatsSummary => ({ ...EMPTY_STATS, ...fields });

const figure = (page: Page, key: string, part: 'value' | 'foot') =>
  page.locator(`[data-figure="${key}"] [data-figure-${part}]`).first().textContent();

const cellLevels = (page: Page) => page.locator('[data-cell-level]').evaluateAll((cells) => cells.map((c) => Number(c.getAttribute('data-cell-level'))));

const barFills = (page: Page) =>
  page.locator('[data-bar]').evaluateAll((bars) =>
    bars.map((bar) => ({
      height: (bar.firstElementChild as HTMLElement).style.height,
      fill: (bar.firstElementChild as HTMLElement).style.background,
      tip: bar.getAttribute('title'),
    })),
  );


// A missing key shows as "undefined" (or as the key's own name).
const missingKey = /undefined|null|NaN|\[object|CardTitle|Foot\b|monthly\w/;

describe('usage tab', () => {
  // Spanish card titles wrap to different line counts: the figures of one line of cards stand level
  // all the same, and a long figure takes one line.
  it('lines up the figures of cards side by side, in spanish', async () => {
    const page = await openInsights({ answers: { get_language: 'spanish' }, now: '2025-12-31T12:00:00Z', timezoneId: 'Europe/Madrid' });
    const boxes = await page.locator('[data-figure-value]').evaluateAll((values) =>
      values.map((value) => {
        const box = value.getBoundingClientRect();
        const card = value.closest('[data-figure]')!.getBoundingClientRect();
        return { card: Math.round(card.top), middle: Math.round(box.top + box.height / 2), height: box.height };
      }),
    );
    const byLine = new Map<number, Set<number>>();
    for (const box of boxes) byLine.set(box.card, (byLine.get(box.card) ?? new Set()).add(box.middle));
    expect([...byLine.values()].map((tops) => tops.size)).toEqual([...byLine.values()].map(() => 1));
    expect(byLine.size, 'library cards share lines').toBeLessThan(boxes.length);
    // One line of a 44 px figure is 48.4 px high.
    expect(Math.max(...boxes.map((box) => box.height)), 'every figure one line high').toBeLessThan(50);
  });

  it.each(['english', 'spanish'] as const)('shows all-zero statistics as zeros and floors in %s', async (language) => {
    const page = await openInsights({
      answers: { get_language: language, get_monthly_stats: emptyMonthStats(2025, 12) },
      now: '2025-12-31T12:00:00Z',
      timezoneId: 'Europe/Madrid',
    });
    const english = language === 'english';
    expect(await figure(page, 'time-saved', 'value')).toBe(english ? 'under a minute' : 'menos de un minuto');
    expect(await figure(page, 'words', 'value')).toBe('0');
    expect(await figure(page, 'words', 'foot')).toBe(english ? '≈ 1 News articles' : '≈ 1 Artículos de noticias');
    expect(await page.textContent('[data-streak]')).toBe(english ? '0 days' : '0 días');
    expect(await page.textContent('[data-words-today]')).toBe(english ? '0 today' : '0 hoy');

    const bars = await barFills(page);
    expect(bars).toHaveLength(7);
    for (const bar of bars) {
      expect(bar.height).toBe('3%');
      expect(bar.fill).toBe('var(--nuvra-track)');
      expect(bar.tip).toBe(english ? 'no activity' : 'sin actividad');
    }
    // 31 December 2025 is a Wednesday.
    expect(await page.locator('[data-bar-label]').allTextContents()).toEqual(
      english ? ['T', 'F', 'S', 'S', 'M', 'T', 'Today'] : ['J', 'V', 'S', 'D', 'L', 'M', 'Hoy'],
    );
    expect(await cellLevels(page)).toEqual(Array(70).fill(0));

    await page.click('[data-fun-fact-toggle]');
    expect(await page.textContent('[data-fun-fact]')).toBe(
      english
        ? 'The average person types about 40 words per minute — speaking is usually a lot faster.'
        : 'Una persona promedio escribe unas 40 palabras por minuto — hablar suele ser mucho más rápido.',
    );
    expect(await page.getAttribute('[data-fun-fact-toggle]', 'aria-label')).toBe(english ? 'Hide fun fact' : 'Ocultar dato curioso');
    expect(await pageText(page)).not.toMatch(missingKey);

    await page.click('[data-tab="monthly"]');
    await page.waitForSelector('[data-month-heading]');
    expect(await pageText(page)).not.toMatch(missingKey);
  });

  it('grades the grid at the quarter boundaries and scales the bars to the busiest day', async () => {
    const heatmap = Array<number>(70).fill(0);
    // Maximum 400: exactly a quarter stays level 1, just above it is level 2, and so on.
    [0, 1, 100, 101, 200, 201, 300, 301, 400].forEach((words, i) => (heatmap[i] = words));
    const page = await openInsights({
      answers: {
        get_stats: stats({
          heatmap_words: heatmap,
          last7_words: [0, 10, 500, 1000, 0, 0, 250],
          last7_time_saved: [0, 60, 300, 3900, 0, 0, 120],
          words_today: 1234,
          day_streak: 1,
          total_words: 1199,
          avg_wpm: 130,
          lifetime_emails_drafted: 3,
          lifetime_emails_sent: 4,
          lifetime_whatsapp_drafted: 1500,
          lifetime_whatsapp_sent: 0,
          time_saved_secs: 3900,
        }),
      },
      now: '2026-03-05T08:00:00Z',
      timezoneId: 'UTC',
    });
    await expect.poll(() => figure(page, 'words', 'value')).toBe('1.2K');
    expect((await cellLevels(page)).slice(0, 10)).toEqual([0, 1, 1, 2, 2, 3, 3, 4, 4, 0]);
    expect((await barFills(page)).map((bar) => [bar.height, bar.tip])).toEqual([
      ['3%', 'no activity'],
      ['6%', '10 words / 1 min saved'],
      ['50%', '500 words / 5 mins saved'],
      ['100%', '1,000 words / 1h 5m saved'],
      ['3%', 'no activity'],
      ['3%', 'no activity'],
      ['25%', '250 words / 2 mins saved'],
    ]);
    expect(await figure(page, 'words', 'foot')).toBe('≈ 1 News articles');
    expect(await figure(page, 'time-saved', 'value')).toBe('1h 5m');
    expect(await figure(page, 'emails', 'value')).toBe('7');
    expect(await figure(page, 'whatsapp', 'value')).toBe('1.5K');
    expect(await page.textContent('[data-streak]')).toBe('1 day');
    expect(await page.textContent('[data-words-today]')).toBe('1,234 today');
    await page.click('[data-fun-fact-toggle]');
    expect(await page.textContent('[data-fun-fact]')).toBe(
      'You dictate about 3.3× faster than the average typing speed (~40 words per minute).',
    );

    // The next poll brings 1,200 words: 1.5 articles round up to 2.
    await scriptStandIn(page, { answers: healthyAnswers({ get_stats: stats({ total_words: 1200 }) }) });
    await page.clock.runFor(4_000);
    await expect.poll(() => figure(page, 'words', 'foot')).toBe('≈ 2 News articles');
    expect(await figure(page, 'words', 'value')).toBe('1.2K');
  });
});

describe('monthly tab', () => {
  const month = (year: number, number: number, fields: Partial<MonthlyStats> = {}): MonthlyStats => ({
    ...emptyMonthStats(year, number),
    ...fields,
  });

  it('opens on the local month of the zone, steps back over the new year, and polls only the current month', async () => {
    // 03:00 UTC on New Year's Day is still 31 December in New York.
    const page = await openInsights({
      answers: { get_monthly_stats: month(2025, 12, { total_words: 2400, cloud_actions: 12 }) },
      now: '2026-01-01T03:00:00Z',
      timezoneId: 'America/New_York',
    });
    // The page asks for its month as soon as it is shown, whichever tab is in front.
    const first = callsNamed(await callsUntil(page, 'get_monthly_stats'), 'get_monthly_stats');
    await page.click('[data-tab="monthly"]');
    // Strict mode shows the tab twice in development: every call asks for the same month.
    expect(new Set(first.map((call) => JSON.stringify(call.args)))).toEqual(new Set([JSON.stringify({ year: 2025, month: 12, tzOffsetMinutes: 300 })]));
    expect(await page.textContent('[data-month-heading]')).toBe('December 2025');
    await expect.poll(() => figure(page, 'words', 'foot')).toBe('≈ 3 News articles');
    expect(await figure(page, 'cloud', 'value')).toBe('12');
    expect(await page.locator('[data-month-nav="next"]').isDisabled()).toBe(true);

    // The current month is asked again every four seconds.
    await page.clock.runFor(4_000);
    expect(callsNamed(await callsUntil(page, 'get_monthly_stats'), 'get_monthly_stats')).toHaveLength(1);

    await page.click('[data-month-nav="previous"]');
    const previous = callsNamed(await callsUntil(page, 'get_monthly_stats'), 'get_monthly_stats');
    expect(previous.map((call) => [call.args.year, call.args.month])).toEqual([[2025, 11]]);
    expect(await page.textContent('[data-month-heading]')).toBe('November 2025');
    expect(await page.locator('[data-month-nav="next"]').isDisabled()).toBe(false);
    // A past month is not polled.
    await page.clock.runFor(12_000);
    expect(callsNamed(await takeStandInCalls(page), 'get_monthly_stats')).toHaveLength(0);

    await page.click('[data-month-nav="next"]');
    await callsUntil(page, 'get_monthly_stats');
    expect(await page.textContent('[data-month-heading]')).toBe('December 2025');
    expect(await page.locator('[data-month-nav="next"]').isDisabled()).toBe(true);
  });

  it('drops the answer for a month that is no longer shown', async () => {
    const page = await openInsights({ now: '2026-03-05T08:00:00Z', timezoneId: 'UTC' });
    await holdAnswers(page, ['get_monthly_stats']);
    await page.click('[data-tab="monthly"]');
    // The current month's next read is still out when the month changes.
    await page.clock.runFor(4_000);
    await page.click('[data-month-nav="previous"]');
    await releaseHeld(page, 'get_monthly_stats', { month: 2 }, month(2026, 2, { total_words: 8000 }));
    await expect.poll(() => figure(page, 'words', 'value')).toBe('8K');
    await releaseHeld(page, 'get_monthly_stats', { month: 3 }, month(2026, 3, { total_words: 100 }));
    // Give a late answer its turn: a message round trip (the page's clock stands still).
    await page.evaluate(
      () =>
        new Promise((resolve) => {
          const channel = new MessageChannel();
          channel.port1.onmessage = () => resolve(null);
          channel.port2.postMessage(0);
        }),
    );
    expect(await figure(page, 'words', 'value')).toBe('8K');
    expect(await page.textContent('[data-month-heading]')).toBe('February 2026');
  });

  it('keeps the month across tab switches and polls the current month behind the usage tab', async () => {
    const page = await openInsights({
      answers: { get_monthly_stats: month(2026, 3, { total_words: 8000 }) },
      now: '2026-03-05T08:00:00Z',
      timezoneId: 'UTC',
    });
    const read = callsNamed(await callsUntil(page, 'get_monthly_stats'), 'get_monthly_stats');
    expect(new Set(read.map((call) => `${call.args.year}-${call.args.month}`))).toEqual(new Set(['2026-3']));
    await page.clock.runFor(4_000);
    expect(callsNamed(await callsUntil(page, 'get_monthly_stats'), 'get_monthly_stats')).toHaveLength(1);

    // Showing the tab reads nothing new: the figures are there at once.
    await holdAnswers(page, ['get_monthly_stats']);
    await page.click('[data-tab="monthly"]');
    expect(await figure(page, 'words', 'value')).toBe('8K');
    await page.click('[data-tab="usage"]');
    await page.click('[data-tab="monthly"]');
    expect(await figure(page, 'words', 'value')).toBe('8K');
    expect(callsNamed(await takeStandInCalls(page), 'get_monthly_stats')).toEqual([]);
  });

  it('shows December of the year before from January, in Spanish, and zeros when the core fails', async () => {
    const page = await openInsights({
      answers: { get_language: 'spanish' },
      now: '2026-01-15T12:00:00Z',
      timezoneId: 'Europe/Madrid',
    });
    await page.evaluate(() => (window.__standIn.rejections = { get_monthly_stats: 'no stats' }));
    await page.click('[data-tab="monthly"]');
    expect(await page.textContent('[data-month-heading]')).toBe('enero de 2026');
    await page.click('[data-month-nav="previous"]');
    expect(await page.textContent('[data-month-heading]')).toBe('diciembre de 2025');
    await callsUntil(page, 'get_monthly_stats');
    expect(await figure(page, 'time-saved', 'value')).toBe('menos de un minuto');
    expect(await figure(page, 'words', 'foot')).toBe('≈ 1 Artículos de noticias');
    await page.click('[data-month-nav="next"]');
    expect(await page.textContent('[data-month-heading]')).toBe('enero de 2026');
    expect(await page.locator('[data-month-nav="next"]').isDisabled()).toBe(true);
  });
});
