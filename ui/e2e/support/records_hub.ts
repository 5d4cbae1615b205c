// The hub opened on one page in a chosen time zone, optionally with the page clock fixed, against the
// stand-in bridge or the real core through the test host.
import type { Browser, BrowserContext, Page } from 'playwright-core';

import type { Settings } from '../../src/bridge/types';
import { HUB_PAGE } from './hub';
import type { PageServer } from './page_server';
import { useStandInBridge, type StandInScript } from './stand_in';
import { useTestHost, type TestHost } from './test_host';

export interface RecordsHubOptions {
  page: string;
  timezoneId?: string;
  // The page's Date reads this time from the start; timers keep running.
  fixedTime?: Date;
  // The page's clock starts at this time and stands still a second later, from then on its timers run only
  // when the test moves it; a slow machine may open the page while the clock still runs.
  pausedClock?: Date;
  viewport?: { width: number; height: number };
}

export interface OpenedRecordsHub {
  context: BrowserContext;
  page: Page;
}

async function open(
  browser: Browser,
  server: PageServer,
  options: RecordsHubOptions,
  bridge: (context: BrowserContext) => Promise<void>,
): Promise<OpenedRecordsHub> {
  const context = await browser.newContext({
    viewport: options.viewport ?? { width: 920, height: 1000 },
    timezoneId: options.timezoneId ?? 'Europe/Madrid',
    // The test host listens on a port of its own.
    bypassCSP: true,
  });
  await bridge(context);
  const page = await context.newPage();
  if (options.fixedTime) await page.clock.setFixedTime(options.fixedTime);
  if (options.pausedClock) {
    await page.clock.install({ time: options.pausedClock });
    await page.clock.pauseAt(new Date(options.pausedClock.getTime() + 1_000));
  }
  await page.goto(server.url(HUB_PAGE));
  await page.waitForSelector('nav');
  await page.click(`nav [data-page="${options.page}"]`);
  return { context, page };
}

export function openRecordsHub(browser: Browser, server: PageServer, script: StandInScript, options: RecordsHubOptions) {
  return open(browser, server, options, (context) => useStandInBridge(context, script));
}

// The real core starts with no settings: the marker of a language already chosen lets the hub skip the
// onboarding (it then saves it as done).
export function openRecordsHubOnCore(browser: Browser, server: PageServer, host: TestHost, options: RecordsHubOptions) {
  return open(browser, server, options, async (context) => {
    await context.addInitScript(() => window.localStorage.setItem('nuvra-onboarding-language-chosen', '1'));
    await useTestHost(context, host, 'main');
  });
}

export function invokeCore<T>(page: Page, name: string, args: Record<string, unknown> = {}): Promise<T> {
  return page.evaluate(([command, values]) => window.__nuvraBridge!.invoke(command, values), [name, args] as const) as Promise<T>;
}

export interface HubOnCoreOptions {
  viewport: { width: number; height: number };
  // The hub's page unless told.
  path?: string;
}

// A page on the real core through the test host, in a context of its own that the caller closes.
export async function openOnTestHost(browser: Browser, server: PageServer, host: TestHost, options: HubOnCoreOptions): Promise<OpenedRecordsHub> {
  // The host answers on a port of its own.
  const context = await browser.newContext({ bypassCSP: true, viewport: options.viewport });
  try {
    await useTestHost(context, host, 'main');
    const page = await context.newPage();
    await page.goto(server.url(options.path ?? HUB_PAGE));
    return { context, page };
  } catch (error) {
    await context.close();
    throw error;
  }
}

export interface EnteredHub {
  context: BrowserContext;
  page: Page;
  // The settings of the fresh data folder, before the onboarding was marked done.
  fresh: Settings;
}

// The hub on the real core, on one page: the fresh data folder is taken past the onboarding through
// the core itself, then the hub loads again. The caller closes the context.
export async function enterHubOnCore(
  browser: Browser,
  server: PageServer,
  host: TestHost,
  options: { page: string; viewport: { width: number; height: number } },
): Promise<EnteredHub> {
  const { context, page } = await openOnTestHost(browser, server, host, { viewport: options.viewport });
  try {
    await page.waitForSelector('nav, [data-onboarding-step]');
    const fresh = await invokeCore<Settings>(page, 'get_settings');
    await invokeCore(page, 'set_settings', { settings: { ...fresh, language_chosen: true, onboarding_completed: true } });
    await page.reload();
    await page.click(`nav [data-page="${options.page}"]`);
    return { context, page, fresh };
  } catch (error) {
    await context.close();
    throw error;
  }
}
