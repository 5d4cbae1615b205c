// The bar page (overlay.html) against the stand-in bridge, fed with the sample payloads that the core's
// own writers produce (nuvra-write-bar-payloads writes them into the build folder).
import { existsSync, readFileSync } from 'node:fs';
import type { Browser, BrowserContext, Page } from 'playwright-core';

import type { PageServer } from './page_server';
import { fromUiFolder } from './paths';
import { emitFromStandIn, takeStandInCalls, useStandInBridge, type StandInCall, type StandInScript } from './stand_in';

export interface BarSample {
  event: string;
  payload: unknown;
}

let samples: Record<string, BarSample> | null = null;

// The samples by name; relative paths in NUVRA_BAR_PAYLOADS_FILE are taken from ui/.
export function barSamples(): Record<string, BarSample> {
  if (samples) return samples;
  const file = fromUiFolder(process.env.NUVRA_BAR_PAYLOADS_FILE ?? '../build/ui-bar-payloads.json');
  if (!existsSync(file)) {
    throw new Error(
      `The bar's sample payloads are missing: ${file}. Build the program (the target nuvra-bar-payloads-file ` +
        'writes them), or name the file in NUVRA_BAR_PAYLOADS_FILE.',
    );
  }
  samples = JSON.parse(readFileSync(file, 'utf8')) as Record<string, BarSample>;
  return samples;
}

export function barSample(name: string): BarSample {
  const sample = barSamples()[name];
  if (!sample) throw new Error(`no bar sample named ${name}`);
  return sample;
}

// Sends a sample to the page as the core would.
export async function sendSample(page: Page, name: string): Promise<void> {
  const { event, payload } = barSample(name);
  await emitFromStandIn(page, event, payload);
}

export interface BarPage {
  context: BrowserContext;
  page: Page;
  // Every call the page made since the last take.
  calls: () => Promise<StandInCall[]>;
}

const NOW = new Date('2026-03-05T08:00:00Z');

// A new bar page on the fake clock, its first window size already asked for; the listeners are all in
// place when it answers. Without `screen` the page's screen is its viewport, which follows every change
// of the window's size; with it, the screen's available area stays that size.
export async function openBar(
  browser: Browser,
  server: PageServer,
  script: StandInScript = {},
  screen?: { width: number; height: number },
): Promise<BarPage> {
  const context = await browser.newContext({ timezoneId: 'UTC', viewport: { width: 700, height: 760 } });
  if (screen) {
    await context.addInitScript((room) => {
      Object.defineProperty(window.screen, 'availWidth', { get: () => room.width });
      Object.defineProperty(window.screen, 'availHeight', { get: () => room.height });
    }, screen);
  }
  await useStandInBridge(context, { answers: { platform: 'windows', ...(script.answers ?? {}) }, rejections: script.rejections ?? {} });
  const page = await context.newPage();
  // The clock stands still until a test moves it.
  await page.clock.install({ time: NOW });
  await page.clock.pauseAt(new Date(NOW.getTime() + 1_000));
  await page.goto(server.url('/overlay.html'));
  await page.waitForFunction(() => window.__standIn.listenerCount('kovi://flowbar/reminder') > 0);
  await page.waitForFunction(() => window.__standIn.calls.some((call) => call.name === 'resize_overlay'));
  return { context, page, calls: () => takeStandInCalls(page) };
}

export function frame(page: Page) {
  return page.locator('[data-bar-frame]');
}

// What the frame shows as text: the pill's words, or the card's.
export function shownText(page: Page): Promise<string> {
  return frame(page).innerText();
}

// The frame's accessible label.
export function frameLabel(page: Page): Promise<string | null> {
  return frame(page).getAttribute('aria-label');
}

export function resizesIn(calls: StandInCall[]): [number, number][] {
  return calls.filter((call) => call.name === 'resize_overlay').map((call) => [call.args.width as number, call.args.height as number]);
}

