// The bridge in a real browser: against a stand-in for the window host, and with no host at all.
import type { BrowserContext, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';

import { DEFAULT_SETTINGS } from '../src/bridge/fallbacks';
import { usePageSession } from './support/session';
import {
  heardInPage,
  inPage,
  isInShellInPage,
  openProbe,
  rejectionInPage,
  releaseInPage,
  subscribeInPage,
} from './support/probe';
import { emitFromStandIn, scriptStandIn, standInSubscriptions, takeStandInCalls, useStandInBridge } from './support/stand_in';

const session = usePageSession();

describe('against a stand-in host', () => {
  let context: BrowserContext;
  let page: Page;
  const shellModules: string[] = [];

  beforeAll(async () => {
    // A zone without summer time, east of UTC: the offset is -330 all year.
    context = await session.browser.newContext({ timezoneId: 'Asia/Kolkata' });
    await useStandInBridge(context, { answers: { get_language: 'spanish', platform: 'windows' } });
    page = await context.newPage();
    page.on('request', (request) => {
      // The two shell modules are chunks of their own in the built pages.
      const match = /\/assets\/(core|event)-[\w-]+\.js$/.exec(request.url());
      if (match) shellModules.push(match[1]!);
    });
    await openProbe(page, session.server);
  });

  afterAll(async () => {
    await context?.close();
  });

  it('loads the host modules on first use only', async () => {
    expect(shellModules).toEqual([]);
    expect(await isInShellInPage(page)).toBe(true);
    expect(await inPage(page, 'getLanguage')).toBe('spanish');
    expect(shellModules).toEqual(['core']);
    await subscribeInPage(page, 'first', 'onSettingsChanged');
    expect(shellModules).toEqual(['core', 'event']);
    await releaseInPage(page, 'first');
    await takeStandInCalls(page);
  });

  it('sends each command with its argument object', async () => {
    await scriptStandIn(page, { answers: { add_task: { id: 3, text: 'Buy milk' } } });
    expect(await inPage(page, 'addTask', 'Buy milk')).toEqual({ id: 3, text: 'Buy milk' });
    await inPage(page, 'setTaskDue', 3, null);
    await inPage(page, 'getMonthlyStats', 2025, 3);
    await inPage(page, 'openHubAtHistory', 'work');
    await inPage(page, 'getHistory');
    expect(await takeStandInCalls(page)).toEqual([
      { name: 'add_task', args: { text: 'Buy milk' } },
      { name: 'set_task_due', args: { id: 3, dueTs: null } },
      { name: 'get_monthly_stats', args: { year: 2025, month: 3, tzOffsetMinutes: -330 } },
      { name: 'open_hub_at_history', args: { tag: 'work', query: null } },
      { name: 'get_history', args: { limit: 200 } },
    ]);
  });

  it('answers fallbacks and passes on only what the pages must show', async () => {
    await scriptStandIn(page, {
      rejections: {
        get_tasks: 'tasks store is locked',
        set_settings: 'invalid args `settings` for command `set_settings`',
        confirm_pending_whatsapp: 'Enter a phone number first',
        reset_storage_issue: 'store is not locked',
        load_more_history: { code: 'unexpected' },
      },
    });
    expect(await inPage(page, 'getTasks')).toEqual([]);
    expect(await inPage(page, 'setSettingsConfirmed', DEFAULT_SETTINGS)).toBe(false);
    expect(await inPage(page, 'setSettings', DEFAULT_SETTINGS)).toBeUndefined();
    expect(await inPage(page, 'confirmPendingWhatsapp', '', 'hola')).toBe('Enter a phone number first');
    expect(await inPage(page, 'loadMoreHistory', 'work', null, 6)).toEqual({
      kind: 'history',
      tag: 'work',
      query: null,
      items: [],
      more: 0,
    });
    expect(await rejectionInPage(page, 'resetStorageIssue', 'notes')).toBe('store is not locked');
    await scriptStandIn(page, {});
    expect(await inPage(page, 'setSettingsConfirmed', DEFAULT_SETTINGS)).toBe(true);
    await takeStandInCalls(page);
  });

  it('delivers events until released, and a release ends the host subscription', async () => {
    await subscribeInPage(page, 'pages', 'onOpenPage');
    await subscribeInPage(page, 'states', 'listenEvent', 'kovi://flowbar/state');
    expect(await emitFromStandIn(page, 'kovi://hub/open-page', { page: 'tasks' })).toBe(1);
    await emitFromStandIn(page, 'kovi://flowbar/state', { state: 'recording' });
    await releaseInPage(page, 'pages');
    expect(await emitFromStandIn(page, 'kovi://hub/open-page', { page: 'notes' })).toBe(0);
    await emitFromStandIn(page, 'kovi://flowbar/state', { state: 'idle' });

    expect(await heardInPage(page, 'pages')).toEqual([['tasks']]);
    expect(await heardInPage(page, 'states')).toEqual([[{ state: 'recording' }], [{ state: 'idle' }]]);
    const { listens, unlistens } = await standInSubscriptions(page);
    expect(listens).toContain('kovi://hub/open-page');
    expect(unlistens.filter((event) => event === 'kovi://hub/open-page')).toHaveLength(1);
    await releaseInPage(page, 'states');
  });
});

describe('outside the window host', () => {
  let context: BrowserContext;
  let page: Page;

  beforeAll(async () => {
    context = await session.browser.newContext();
    page = await context.newPage();
    await openProbe(page, session.server);
  });

  afterAll(async () => {
    await context?.close();
  });

  it('answers every fallback', async () => {
    expect(await isInShellInPage(page)).toBe(false);
    expect(await inPage(page, 'getSettings')).toEqual(DEFAULT_SETTINGS);
    expect(await inPage(page, 'getLanguage')).toBe('english');
    expect(await inPage(page, 'platform')).toBe('macos');
    expect(await inPage(page, 'getTasks')).toEqual([]);
    expect(await inPage(page, 'addDocument')).toEqual({ outcome: 'Failed', value: 'Unknown' });
    expect(await inPage(page, 'runCloudAction', 'Reply with the single word: OK', null, null)).toEqual({
      status: 'failed',
      code: 'provider_error',
      retry_id: null,
      needs_settings: false,
    });
    expect(await rejectionInPage(page, 'restartApp')).not.toBeNull();
  });

  it('resolves subscriptions with a release that does nothing', async () => {
    await subscribeInPage(page, 'settings', 'onSettingsChanged');
    await subscribeInPage(page, 'state', 'listenEvent', 'kovi://flowbar/state');
    await releaseInPage(page, 'settings');
    await releaseInPage(page, 'state');
    expect(await heardInPage(page, 'settings')).toEqual([]);
  });
});
