// The bridge in a real browser against the program's real core, through the test host, on a fresh
// data folder. The tests run in order and share the core's state.
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { afterAll, beforeAll, expect, it } from 'vitest';

import { DEFAULT_SETTINGS, EMPTY_STATS, emptyMonthStats } from '../src/bridge/fallbacks';
import type { Settings } from '../src/bridge/types';
import { launchBrowser } from './support/browser';
import { startPageServer, type PageServer } from './support/page_server';
import {
  heardInPage,
  inPage,
  isInShellInPage,
  openProbe,
  rejectionInPage,
  releaseInPage,
  subscribeInPage,
} from './support/probe';
import { startTestHost, useTestHost, type TestHost } from './support/test_host';

let browser: Browser;
let server: PageServer;
let host: TestHost;
let context: BrowserContext;
let page: Page;

beforeAll(async () => {
  [browser, server, host] = await Promise.all([launchBrowser(), startPageServer(), startTestHost()]);
  // The host answers on a port of its own.
  context = await browser.newContext({ bypassCSP: true });
  await useTestHost(context, host, 'main');
  page = await context.newPage();
  await openProbe(page, server);
});

afterAll(async () => {
  await context?.close();
  await Promise.all([browser?.close(), server?.close(), host?.stop()]);
});

it('reads the defaults of a fresh install, which start in Spanish', async () => {
  expect(await isInShellInPage(page)).toBe(true);
  expect(await inPage(page, 'getLanguage')).toBe('spanish');
  expect(await inPage(page, 'platform')).toBe('windows');
  // Field by field: the pages' copy of the defaults is the core's.
  expect(await inPage(page, 'getSettings')).toEqual(DEFAULT_SETTINGS);
});

it('gets statistics with exactly the fields of the pages empty records', async () => {
  const stats = await inPage(page, 'getStats');
  expect(Object.keys(stats).sort()).toEqual(Object.keys(EMPTY_STATS).sort());
  expect(stats.heatmap_words).toHaveLength(EMPTY_STATS.heatmap_words.length);
  const month = await inPage(page, 'getMonthlyStats', 2025, 6);
  expect(month).toEqual(emptyMonthStats(2025, 6));
});

it('writes settings through the confirming wrapper, and learns of a record the core refuses', async () => {
  const record: Settings = {
    ...DEFAULT_SETTINGS,
    display_name: 'Ana',
    accent_color: 'teal',
    cleanup_mode: 'raw',
    cleanup_level: 'none',
  };
  expect(await inPage(page, 'setSettingsConfirmed', record)).toBe(true);
  expect(await inPage(page, 'getSettings')).toEqual(record);

  const unreadable = { ...record, display_name: 'Bea', cleanup_mode: 'loud' } as unknown as Settings;
  expect(await inPage(page, 'setSettingsConfirmed', unreadable)).toBe(false);
  expect(await inPage(page, 'getSettings')).toEqual(record);
});

it('adds records and reads them back, with absent optional values sent as null', async () => {
  const task = await inPage(page, 'addTask', 'Buy milk');
  expect(task).toMatchObject({ text: 'Buy milk', done: false, due_ts: null, recurrence: null });
  await inPage(page, 'setTaskDone', task!.id, true);
  expect(await inPage(page, 'getTasks')).toEqual([{ ...task, done: true }]);

  await inPage(page, 'addContact', 'Ana', null, null);
  expect(await inPage(page, 'getContacts')).toEqual([{ name: 'Ana', email: null, phone: null }]);
});

it('passes on the core rejections that pages show', async () => {
  expect(await rejectionInPage(page, 'resetStorageIssue', 'notes')).toMatch(/not locked/);
  expect(await inPage(page, 'confirmPendingWhatsapp', '+34 600 000 000', 'hola')).toBe(
    'No hay nada preparado para enviar',
  );
});

it('hears the core events until a subscription is released', async () => {
  await subscribeInPage(page, 'released', 'onOpenPage');
  await subscribeInPage(page, 'kept', 'listenEvent', 'kovi://hub/open-page');
  await inPage(page, 'openHubAtPage', 'tasks');
  await expect.poll(() => heardInPage(page, 'kept')).toEqual([[{ page: 'tasks' }]]);
  expect(await heardInPage(page, 'released')).toEqual([['tasks']]);

  await releaseInPage(page, 'released');
  await inPage(page, 'openHubAtPage', 'notes');
  await expect.poll(() => heardInPage(page, 'kept')).toHaveLength(2);
  expect(await heardInPage(page, 'released')).toEqual([['tasks']]);
});
