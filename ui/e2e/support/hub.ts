// Opening the hub's page against the stand-in bridge, with a core whose answers say that all is well;
// each test replaces what it needs.
import type { Browser, BrowserContext, Page } from 'playwright-core';

import { DEFAULT_SETTINGS } from '../../src/bridge/fallbacks';
import type { ModelDownloadStatus, ModelKind, Settings } from '../../src/bridge/types';
import type { PageServer } from './page_server';
import { useStandInBridge, type StandInScript } from './stand_in';

export const HUB_PAGE = '/index.html';

export function modelStatus(kind: ModelKind, fields: Partial<ModelDownloadStatus> = {}): ModelDownloadStatus {
  return {
    kind,
    filename: `${kind}.bin`,
    exists: true,
    downloading: false,
    bytes_downloaded: 0,
    total_bytes: 0,
    error: null,
    corrupted: false,
    ...fields,
  };
}

export const ENTERED_SETTINGS: Settings = { ...DEFAULT_SETTINGS, language_chosen: true, onboarding_completed: true };

export function healthyAnswers(overrides: Record<string, unknown> = {}): Record<string, unknown> {
  return {
    get_language: 'english',
    platform: 'windows',
    get_settings: ENTERED_SETTINGS,
    get_status: { accessibility: true, microphone: true },
    get_download_status: [modelStatus('asr_base'), modelStatus('asr_small'), modelStatus('cleanup_half')],
    is_bluetooth_mic: false,
    get_storage_issues: [],
    ...overrides,
  };
}

export interface OpenedHub {
  context: BrowserContext;
  page: Page;
}

export interface HubOptions {
  script?: StandInScript;
  localStorage?: Record<string, string>;
  colorScheme?: 'dark' | 'light';
  viewport?: { width: number; height: number };
}

// A new context per hub, so local storage and subscriptions start empty. The caller closes it.
export async function openHub(browser: Browser, server: PageServer, options: HubOptions = {}): Promise<OpenedHub> {
  const context = await browser.newContext({ viewport: options.viewport ?? { width: 920, height: 617 } });
  if (options.localStorage) {
    await context.addInitScript((entries) => {
      for (const [key, value] of Object.entries(entries)) window.localStorage.setItem(key, value);
    }, options.localStorage);
  }
  await useStandInBridge(context, options.script ?? { answers: healthyAnswers() });
  const page = await context.newPage();
  await page.goto(server.url(HUB_PAGE));
  return { context, page };
}

// The visible text of the page, for checks that no text key is missing.
export function pageText(page: Page): Promise<string> {
  return page.evaluate(() => document.body.innerText);
}

declare global {
  interface Window {
    __held: { name: string; args: Record<string, unknown>; answer: (value: unknown) => void }[];
  }
}

// From now on the named commands answer only when the test releases them, for checks on answers that
// come late.
export async function holdAnswers(page: Page, names: string[]): Promise<void> {
  await page.evaluate((held) => {
    window.__held = [];
    for (const name of held) {
      Object.defineProperty(window.__standIn.answers, name, {
        configurable: true,
        // Read by the stand-in right after it noted the call, so the last call is this one.
        get() {
          const call = window.__standIn.calls[window.__standIn.calls.length - 1]!;
          return new Promise((answer) => window.__held.push({ name, args: call.args, answer }));
        },
      });
    }
  }, names);
}

// Answers every held call of `name` whose arguments include `args` (once at least one was made).
export async function releaseHeld(page: Page, name: string, args: Record<string, unknown>, answer: unknown): Promise<void> {
  await page.waitForFunction(
    ([wanted, fields]) =>
      window.__held.some((held) => held.name === wanted && Object.entries(fields).every(([key, value]) => held.args[key] === value)),
    [name, args] as const,
  );
  await page.evaluate(
    ([wanted, fields, value]) => {
      for (const held of window.__held) {
        if (held.name === wanted && Object.entries(fields).every(([key, v]) => held.args[key] === v)) held.answer(value);
      }
    },
    [name, args, answer] as const,
  );
}
