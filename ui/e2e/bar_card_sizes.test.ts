// Every bar card asks for its window size from text lengths and fixed row heights, never from its
// laid-out content: here each card is laid out in the browser's own fonts and what it draws is held
// against the size it asked for.
import type { Page } from 'playwright-core';
import { expect, it } from 'vitest';

import type { ListPage } from '../src/bridge/types';
import { openBar, resizesIn, type BarPage } from './support/bar_page';
import { usePageSession } from './support/session';
import { callsUntil, emitFromStandIn, type StandInCall } from './support/stand_in';

const session = usePageSession();

const NOW_UNIX = Date.parse('2026-03-05T08:00:00Z') / 1000;

const list = (kind: ListPage['kind'], texts: string[], more: number): ListPage => ({
  kind,
  tag: null,
  query: null,
  items: texts.map((text, index) => ({
    id: kind === 'history' ? null : index + 1,
    text,
    due_ts: kind === 'reminders' ? NOW_UNIX + 3_600 * (index + 1) : null,
    ts_unix: kind === 'history' ? NOW_UNIX - 86_400 * index : null,
  })),
  more,
});

const CARDS: { name: string; event: string; payload: unknown }[] = [
  { name: 'history list', event: 'kovi://flowbar/pullup', payload: list('history', ['Draft the quarterly plan', 'Book the train to Lyon', 'Call Ana about the budget'], 9) },
  { name: 'tasks list', event: 'kovi://flowbar/pullup', payload: list('tasks', ['Buy milk', 'Send the invoice'], 3) },
  { name: 'reminders list', event: 'kovi://flowbar/pullup', payload: list('reminders', ['Call the dentist'], 0) },
  { name: 'notes list', event: 'kovi://flowbar/pullup', payload: list('notes', ['Ideas for the trip', 'Gift list'], 2) },
  { name: 'empty list', event: 'kovi://flowbar/pullup', payload: list('tasks', [], 0) },
  { name: 'summary', event: 'kovi://flowbar/summary', payload: { heading: 'Summary', text: 'The meeting moved to Thursday.' } },
  { name: 'cloud failure', event: 'kovi://flowbar/cloud_failure', payload: { code: 'network', retry_id: 4, needs_settings: false } },
];

// Transitions run on the wall clock, which the bar's fake clock does not move: drop them so the frame
// stands at its size at once.
async function withoutMotion(page: Page): Promise<void> {
  await page.addStyleTag({ content: '*, *::before, *::after { transition: none !important; animation: none !important; }' });
}

interface Measure {
  asked: number;
  natural: number;
  // Elements drawn outside the frame's box, clipped by it.
  outside: string[];
}

// The height the shown card needs (the frame's border and padding, and its column's rows with their
// gaps, a scrolling row counting all it holds) against the content height of the last window size asked
// since the card opened; `seen` holds the calls already taken since then.
async function measure(bar: BarPage, seen: StandInCall[] = []): Promise<Measure> {
  await expect
    .poll(async () => {
      seen.push(...(await bar.calls()));
      return resizesIn(seen).length;
    })
    .toBeGreaterThan(0);
  const asked = resizesIn(seen).at(-1)![1] - 28;
  const drawn = await bar.page.evaluate(() => {
    const frame = document.querySelector<HTMLElement>('[data-bar-frame]')!;
    const style = getComputedStyle(frame);
    const chrome = ['borderTopWidth', 'borderBottomWidth', 'paddingTop', 'paddingBottom'].reduce(
      (total, side) => total + parseFloat(style[side as 'paddingTop']),
      0,
    );
    const scrolls = (element: Element) => ['auto', 'scroll'].includes(getComputedStyle(element).overflowY);
    const needed = (element: Element): number => {
      if (scrolls(element)) return element.scrollHeight;
      const column = getComputedStyle(element);
      if (column.display !== 'flex' || column.flexDirection !== 'column') return element.getBoundingClientRect().height;
      const shown = [...element.children].filter((child) => getComputedStyle(child).position !== 'absolute' && getComputedStyle(child).display !== 'none');
      return shown.reduce((total, child) => total + needed(child), 0) + (parseFloat(column.rowGap) || 0) * Math.max(0, shown.length - 1);
    };
    const slot = [...frame.children].find((child) => getComputedStyle(child).display !== 'none')!;
    const box = frame.getBoundingClientRect();
    const inner = { top: box.top + parseFloat(style.borderTopWidth), bottom: box.bottom - parseFloat(style.borderBottomWidth) };
    const outside: string[] = [];
    const walk = (element: Element) => {
      for (const child of element.children) {
        const rect = child.getBoundingClientRect();
        if (rect.height > 0 && (rect.top < inner.top - 0.5 || rect.bottom > inner.bottom + 0.5)) {
          outside.push(`${child.tagName} "${(child.textContent ?? '').slice(0, 30)}" ${rect.top.toFixed(1)}..${rect.bottom.toFixed(1)}`);
        }
        if (!scrolls(child)) walk(child);
      }
    };
    walk(slot);
    return { natural: chrome + needed(slot.firstElementChild!), outside };
  });
  return { asked, ...drawn };
}

const TOGGLE = 'kovi://flowbar/cloud_quick_entry_toggle';

// Opens the quick entry in `corner` and its attach menu.
async function openAttachMenu(bar: BarPage, corner: 'bottom_right' | 'top_right'): Promise<StandInCall[]> {
  await emitFromStandIn(bar.page, 'kovi://flowbar/settings', { accent: 'magenta', overlay_corner: corner });
  await bar.calls();
  await emitFromStandIn(bar.page, TOGGLE, null);
  const seen = await callsUntil(bar.page, 'open_cloud_quick_entry');
  // The card's script loads the first time it shows, possibly after the open command went out.
  const field = bar.page.locator('[data-bar-frame] input');
  await field.waitFor();
  const attach = await field.evaluate((input) => input.previousElementSibling!.getAttribute('aria-label'));
  await bar.page.getByRole('button', { name: attach! }).click();
  const items = bar.page.getByRole('menuitem');
  await items.first().waitFor();
  // Each item against the height of one line of its own text: its line height (measured on a probe in
  // its font when "normal"), or its icon's height if taller, with its padding and border.
  const measured = await items.evaluateAll((nodes) =>
    nodes.map((node) => {
      const style = getComputedStyle(node);
      let line = parseFloat(style.lineHeight);
      if (Number.isNaN(line)) {
        const probe = document.createElement('div');
        probe.textContent = 'Ag';
        const { fontFamily, fontSize, fontWeight, fontStyle, lineHeight } = style;
        Object.assign(probe.style, { position: 'absolute', visibility: 'hidden', whiteSpace: 'nowrap', fontFamily, fontSize, fontWeight, fontStyle, lineHeight });
        node.appendChild(probe);
        line = probe.getBoundingClientRect().height;
        probe.remove();
      }
      const icons = [...node.children].filter((child) => (child.textContent ?? '').trim() === '');
      const content = Math.max(line, ...icons.map((icon) => icon.getBoundingClientRect().height));
      const edges = ['paddingTop', 'paddingBottom', 'borderTopWidth', 'borderBottomWidth'].reduce(
        (total, side) => total + parseFloat(style[side as 'paddingTop']),
        0,
      );
      return { label: node.textContent, height: node.getBoundingClientRect().height, oneLine: content + edges };
    }),
  );
  for (const { label, height, oneLine } of measured) {
    expect(height, `menu item "${label}" on one line at ${corner}`).toBeLessThanOrEqual(oneLine + 0.5);
  }
  return seen;
}

// One bar page per language shows every card in turn (each replaces the one before).
it.each(['english', 'spanish'] as const)('bar cards hold what they draw, in %s', async (language) => {
  const bar = await openBar(session.browser, session.server, { answers: { get_language: language } });
  session.context = bar.context;
  await withoutMotion(bar.page);
  const check = async (name: string, seen: StandInCall[] = []) => {
    // A smaller window is asked for only after the frame's shrink.
    await bar.page.clock.runFor(500);
    const { asked, natural, outside } = await measure(bar, seen);
    expect(outside, name).toEqual([]);
    expect(natural, name).toBeLessThanOrEqual(asked + 0.5);
  };
  for (const { name, event, payload } of CARDS) {
    await bar.calls();
    await emitFromStandIn(bar.page, event, payload);
    await check(name);
  }
  for (const corner of ['bottom_right', 'top_right'] as const) {
    await check(`the quick entry's attach menu at ${corner}`, await openAttachMenu(bar, corner));
    await emitFromStandIn(bar.page, TOGGLE, null);
  }
});
