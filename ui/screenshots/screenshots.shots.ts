// The full screenshot set of the hub and the bar, as a new user would see them: every hub page on the
// real core (the test host over a seeded data folder) in both languages, both themes and two window
// sizes, and every bar state of the core's sample payloads at the window size the bar asks for.
// Run with `npm run screenshots` in ui/ after a build of the program; the pictures go to
// $NUVRA_SCREENSHOTS_FOLDER (default: nuvra-screenshots in the system's temporary folder), named
// page-language-theme-size.png. A folder that holds anything but an earlier set is refused
// (shots_folder.ts).
import { rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, it } from 'vitest';

import type { Settings } from '../src/bridge/types';
import { HUB_PAGES } from '../src/hub/pages';
import { barSamples, openBar, resizesIn, sendSample, type BarPage } from '../e2e/support/bar_page';
import { launchBrowser } from '../e2e/support/browser';
import { pdfBase64 } from '../e2e/support/pdf_fixture';
import { startPageServer, type PageServer } from '../e2e/support/page_server';
import { invokeCore, openOnTestHost } from '../e2e/support/records_hub';
import { callsUntil, emitFromStandIn, type StandInCall } from '../e2e/support/stand_in';
import { startTestHost } from '../e2e/support/test_host';
import { addRecords, seededDataFolder } from './seed';
import { LANGUAGES, THEMES, barShotName, hubShotName, prepareShotsFolder } from './shots_folder';

const OUT = path.resolve(process.env.NUVRA_SCREENSHOTS_FOLDER ?? path.join(tmpdir(), 'nuvra-screenshots'));
const SIZES = [
  { width: 920, height: 617 },
  { width: 1440, height: 900 },
];

let browser: Browser;
let server: PageServer;

beforeAll(async () => {
  prepareShotsFolder(OUT);
  [browser, server] = await Promise.all([launchBrowser(), startPageServer()]);
});

afterAll(async () => {
  await Promise.all([browser?.close(), server?.close()]);
  // A refused folder got no shots.
  if (browser) console.log(`screenshots in ${OUT}`);
});

// The page's first answers are in and its fonts laid out. The pages poll the core every few
// seconds, so the network is never idle for long: a fixed pause instead.
async function settled(page: Page): Promise<void> {
  await page.evaluate(() => document.fonts.ready.then(() => undefined));
  await page.waitForTimeout(700);
}

it('hub pages in both languages, both themes and both sizes', async () => {
  for (const [language, code] of LANGUAGES) {
    // The core decides its interface language when it starts, and the host's data key lives only as
    // long as the host: a folder of its own for each language.
    const dataFolder = seededDataFolder();
    const host = await startTestHost({ dataFolder, env: { NUVRA_LANGUAGE_OVERRIDE: code } });
    let seeded = false;
    try {
      for (const theme of THEMES) {
        for (const viewport of SIZES) {
          const { context, page } = await openOnTestHost(browser, server, host, { viewport });
          try {
            await page.waitForSelector('nav, [data-onboarding-step]');
            const settings = await invokeCore<Settings>(page, 'get_settings');
            await invokeCore(page, 'set_settings', {
              settings: { ...settings, language, background_mode: theme, language_chosen: true, onboarding_completed: true },
            });
            if (!seeded) {
              await addRecords(page);
              seeded = true;
            }
            await page.reload();
            await page.waitForSelector('nav');
            for (const { key } of HUB_PAGES) {
              await page.click(`nav [data-page="${key}"]`);
              await settled(page);
              await page.screenshot({ path: path.join(OUT, hubShotName(key, code, theme, viewport)) });
              if (key === 'documents') {
                // The templates' grid, scrolled to the top of the window.
                const tab = page.getByRole('radio', { name: /^(Templates|Plantillas)$/ });
                await tab.click();
                await tab.evaluate((element) => element.scrollIntoView({ block: 'start' }));
                await settled(page);
                await page.screenshot({ path: path.join(OUT, hubShotName('documents_templates', code, theme, viewport)) });
              }
              if (key === 'cloud') {
                // The answers' history, the page's last card, below the fold at both sizes.
                await page.locator('[data-cloud-history]').evaluate((element) => element.scrollIntoView({ block: 'start' }));
                await settled(page);
                await page.screenshot({ path: path.join(OUT, hubShotName('cloud_history', code, theme, viewport)) });
              }
            }
          } finally {
            await context.close();
          }
        }
      }
    } finally {
      await host.stop();
      rmSync(dataFolder, { recursive: true, force: true });
    }
  }
});

// The screen the bar's window sits on: the page sizes the document preview from it, and a browser's
// screen is otherwise its viewport, the bar's small window.
const DESKTOP_SCREEN = { width: 1920, height: 1080 };
// What the document preview shows: the sample's contract.
const CONTRACT = pdfBase64(['Service agreement', 'Total due: 40 euros']);

// The preview's page is drawn by the renderer's worker, which keeps its own time, after a delay on the
// page's stopped clock: the clock is moved on in small steps until the page's text stands in its text
// layer, which is built after the drawing, and a little longer for the canvas to show it.
async function untilPageDrawn(bar: BarPage): Promise<void> {
  const text = bar.page.locator('[data-bar-frame] .koviTextLayer span');
  const step = async () => {
    await bar.page.clock.runFor(100);
    await bar.page.waitForTimeout(100);
  };
  for (let tries = 0; tries < 50 && (await text.count()) === 0; tries += 1) await step();
  if ((await text.count()) === 0) throw new Error('the document preview drew no page');
  for (let tries = 0; tries < 5; tries += 1) await step();
}

// The bar's window, the size it asked for last, on a plain desktop colour.
async function barShot(bar: BarPage & { seen: StandInCall[] }, name: string, code: (typeof LANGUAGES)[number][1]): Promise<void> {
  // The page renders what it heard on the wall clock; its own timers run on the fake one, moved past
  // the frame's 420 ms morph but not as far as a status's 2.5 s.
  await bar.page.waitForTimeout(300);
  await bar.page.clock.runFor(1_000);
  bar.seen.push(...(await bar.calls()));
  const asked = resizesIn(bar.seen).at(-1);
  if (!asked) throw new Error(`the bar asked for no window size for ${name}`);
  const [width, height] = asked;
  await bar.page.setViewportSize({ width: Math.ceil(width), height: Math.ceil(height) });
  await bar.page.addStyleTag({ content: 'html { background: #59606b !important; } *, *::before, *::after { transition: none !important; }' });
  await bar.page.screenshot({ path: path.join(OUT, barShotName(name, code, { width, height })) });
}

// The questions typed before each quick-entry result: the card shows a result only while a question
// waits for it. The answers are the core's own samples, so the questions are ones they answer; the
// answer that brings no memory is the second turn of a conversation, the card's longer layout.
const QUESTION = 'What is the capital of France?';
const QUICK_ENTRY_TURNS: Record<string, [question: string, result: string][]> = {
  quick_entry_ok_empty_memory: [
    [QUESTION, 'quick_entry_ok'],
    ["Where is this year's conference?", 'quick_entry_ok_empty_memory'],
  ],
};

// Types each question into the open quick entry and presses Enter, as a user would, then sends its
// result once the page has sent the question.
async function converse(bar: BarPage & { seen: StandInCall[] }, turns: [string, string][]): Promise<void> {
  const field = bar.page.locator('[data-bar-frame] input');
  const outcomes = '[data-message="assistant"], [data-failure]';
  for (const [question, result] of turns) {
    await field.fill(question);
    await field.press('Enter');
    bar.seen.push(...(await callsUntil(bar.page, 'send_cloud_quick_entry')));
    const before = await bar.page.locator(outcomes).count();
    await sendSample(bar.page, result);
    await bar.page.waitForFunction(
      ([selector, count]) => document.querySelectorAll(selector).length > count,
      [outcomes, before] as const,
    );
  }
}

it('bar states in both languages', async () => {
  for (const [language, code] of LANGUAGES) {
    const open = async () => {
      const bar = await openBar(
        browser,
        server,
        { answers: { get_language: language, get_document_bytes: CONTRACT } },
        DESKTOP_SCREEN,
      );
      return { ...bar, seen: await bar.calls() };
    };
    // Settings and an absent reminder change no state of their own; a quick-entry answer shows in the
    // quick entry.
    const states = Object.keys(barSamples()).filter((name) => !name.startsWith('settings_') && name !== 'reminder_none');
    for (const name of states) {
      const bar = await open();
      try {
        if (name.startsWith('quick_entry_')) {
          await emitFromStandIn(bar.page, 'kovi://flowbar/cloud_quick_entry_toggle', null);
          await bar.page.locator('[data-bar-frame] input').waitFor();
          await converse(bar, QUICK_ENTRY_TURNS[name] ?? [[QUESTION, name]]);
        } else {
          await sendSample(bar.page, name);
          if (name === 'document_preview') await untilPageDrawn(bar);
        }
        await barShot(bar, name, code);
      } finally {
        await bar.context.close();
      }
    }
    for (const menu of [false, true]) {
      const bar = await open();
      try {
        await emitFromStandIn(bar.page, 'kovi://flowbar/cloud_quick_entry_toggle', null);
        const field = bar.page.locator('[data-bar-frame] input');
        await field.waitFor();
        if (menu) {
          const attach = await field.evaluate((input) => input.previousElementSibling!.getAttribute('aria-label'));
          await bar.page.getByRole('button', { name: attach! }).click();
        }
        await barShot(bar, menu ? 'quick_entry_attach_menu' : 'quick_entry', code);
      } finally {
        await bar.context.close();
      }
    }
  }
});
