// The shared hub components in a real browser against the stand-in bridge, on a page that shows them
// all (e2e/pages/hub_components.html).
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';

import { launchBrowser } from './support/browser';
import { healthyAnswers, modelStatus } from './support/hub';
import { startPageServer, type PageServer } from './support/page_server';
import { emitFromStandIn, takeStandInCalls, useStandInBridge } from './support/stand_in';

const GALLERY = '/e2e/pages/hub_components.html';

let browser: Browser;
let server: PageServer;
let context: BrowserContext;
let page: Page;

const answers = healthyAnswers({
  get_download_status: [
    modelStatus('asr_base', { exists: false, total_bytes: 148_000_000 }),
    modelStatus('asr_small', { exists: true, corrupted: true }),
    modelStatus('cleanup_half', { exists: false, error: 'timed out' }),
  ],
});

beforeAll(async () => {
  [browser, server] = await Promise.all([launchBrowser(), startPageServer()]);
});

afterAll(async () => {
  await Promise.all([browser?.close(), server?.close()]);
});

beforeEach(async () => {
  await context?.close();
  context = await browser.newContext();
  await useStandInBridge(context, { answers });
  page = await context.newPage();
  await page.clock.install();
  await page.goto(server.url(GALLERY));
  await page.waitForSelector('[data-card]');
});

const logged = () => page.evaluate(() => window.galleryLog.splice(0));
const confirmBox = () => page.locator('[data-confirm]');

describe('shared components', () => {
  it('a card with an action answers the click, Enter and Space', async () => {
    await page.click('[data-card]');
    await page.focus('[role="button"]');
    await page.keyboard.press('Enter');
    await page.keyboard.press('Space');
    expect(await logged()).toEqual(['card', 'card', 'card']);
  });

  it('a confirm button acts only on its second step, and disarms by itself after four seconds', async () => {
    await confirmBox().getByRole('button', { name: 'Erase' }).click();
    await confirmBox().getByRole('button', { name: 'Cancel' }).click();
    expect(await confirmBox().textContent()).toBe('Erase');

    await confirmBox().getByRole('button', { name: 'Erase' }).click();
    await page.clock.runFor(3_900);
    await confirmBox().getByRole('button', { name: 'Erase it' }).click();
    expect(await logged()).toEqual(['confirmed']);
    expect(await confirmBox().textContent()).toBe('Erase');

    await confirmBox().getByRole('button', { name: 'Erase' }).click();
    await page.clock.runFor(4_000);
    await confirmBox().getByRole('button', { name: 'Erase', exact: true }).waitFor();
    expect(await confirmBox().getByRole('button', { name: 'Erase it' }).count()).toBe(0);
    expect(await logged()).toEqual([]);
  });

  it('a tip stays collapsed across a reload, under its own key', async () => {
    const header = page.locator('button[aria-expanded]').first();
    expect(await header.getAttribute('title')).toBe('Collapse');
    await header.click();
    expect(await page.locator('[data-tip-body]').count()).toBe(0);
    expect(await header.getAttribute('title')).toBe('Expand');
    await page.reload();
    await page.waitForSelector('[data-card]');
    expect(await page.locator('[data-tip-body]').count()).toBe(0);
    expect(await page.locator('button[aria-expanded="true"]').count()).toBe(2);
    await page.locator('button[aria-expanded="false"]').click();
    await page.waitForSelector('[data-tip-body]');
    expect(await page.evaluate(() => localStorage.getItem('nuvra:banner-collapsed:gallery-tip'))).toBeNull();
  });

  it('the command mode is read when a tip is drawn: a tip on screen keeps its choice, the next one follows', async () => {
    await page.locator('[data-command-tip="first"]').getByRole('radio', { name: 'Typed' }).click();
    expect(await page.getAttribute('[data-command-tip="first"]', 'data-mode')).toBe('typed');
    await page.click('text=second tip');
    expect(await page.getAttribute('[data-command-tip="second"]', 'data-mode')).toBe('typed');
    await page.locator('[data-command-tip="second"]').getByRole('radio', { name: 'Voice' }).click();
    expect(await page.getAttribute('[data-command-tip="first"]', 'data-mode')).toBe('typed');
    expect(await page.evaluate(() => localStorage.getItem('nuvra:command-mode'))).toBeNull();
  });

  it('a model row offers what its status calls for, and follows the progress events', async () => {
    const row = (kind: string) => page.locator(`[data-row-box="${kind}"]`);
    expect(await row('asr_small').textContent()).toBe('File corruptedRedownload');
    expect(await row('cleanup_half').textContent()).toBe('Download failedRetry');
    expect(await row('asr_base').textContent()).toBe('Download (148MB)');
    await takeStandInCalls(page);
    await row('asr_small').getByRole('button').click();
    await row('cleanup_half').getByRole('button').click();
    await row('asr_base').getByRole('button').click();
    await row('override').getByRole('button').click();
    expect((await takeStandInCalls(page)).map(({ name, args }) => [name, args.kind])).toEqual([
      ['force_redownload_model', 'asr_small'],
      ['download_model', 'cleanup_half'],
      ['download_model', 'asr_base'],
    ]);
    expect(await logged()).toEqual(['override']);

    await emitFromStandIn(page, 'kovi://hub/download-progress',
      modelStatus('asr_base', { exists: false, downloading: true, bytes_downloaded: 37_000_000, total_bytes: 148_000_000 }));
    await row('asr_base').locator('text=37MB / 148MB').waitFor();
    // Only the row of that model changes.
    expect(await row('cleanup_half').textContent()).toBe('Download failedRetry');
    await emitFromStandIn(page, 'kovi://hub/download-progress', modelStatus('asr_base'));
    await expect.poll(() => row('asr_base').textContent()).toBe('');
  });
});
