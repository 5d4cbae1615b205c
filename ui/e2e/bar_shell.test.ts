// The bar page's shell against the stand-in bridge on a fake clock: the window sizes it asks for, the
// status timers and Escape.
import type { Browser } from 'playwright-core';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';

import { barSample, frame, frameLabel, openBar, resizesIn, sendSample, shownText, type BarPage } from './support/bar_page';
import { callsUntil } from './support/stand_in';
import { launchBrowser } from './support/browser';
import { startPageServer, type PageServer } from './support/page_server';
import { emitFromStandIn } from './support/stand_in';

let browser: Browser;
let server: PageServer;
let bar: BarPage | null = null;

beforeAll(async () => {
  [browser, server] = await Promise.all([launchBrowser(), startPageServer()]);
});

afterAll(async () => {
  await Promise.all([browser?.close(), server?.close()]);
});

afterEach(async () => {
  await bar?.context.close();
  bar = null;
});

async function open(answers: Record<string, unknown> = {}): Promise<BarPage> {
  bar = await openBar(browser, server, { answers });
  return bar;
}

describe('window size', () => {
  it('asks at once for every larger window and only after the morph for a smaller one, a larger one cancelling it', async () => {
    const { page, calls } = await open();
    expect(resizesIn(await calls())).toEqual([[42, 42]]);

    await sendSample(page, 'state_recording');
    expect(resizesIn(await callsUntil(page, 'resize_overlay'))).toEqual([[278, 72]]);

    // "Cleaning up…": 12 characters, a 180 by 38 pill, smaller than the recording pill.
    await sendSample(page, 'state_transcribing');
    await expect.poll(() => frameLabel(page)).toBe('Kovi Cleaning up…');
    await page.clock.runFor(419);
    expect(resizesIn(await calls())).toEqual([]);
    await page.clock.runFor(1);
    expect(resizesIn(await callsUntil(page, 'resize_overlay'))).toEqual([[208, 66]]);

    // Recording again, then a shrink that a larger failure pill overtakes within the morph time.
    await sendSample(page, 'state_recording');
    expect(resizesIn(await callsUntil(page, 'resize_overlay'))).toEqual([[278, 72]]);
    await sendSample(page, 'state_transcribing');
    await expect.poll(() => frameLabel(page)).toBe('Kovi Cleaning up…');
    await page.clock.runFor(200);
    // 60 characters: 240 wide, two lines of 32 characters, so a 299 by 56 pill.
    const failure = barSample('status_failure_long').payload as { text: string };
    expect(failure.text).toHaveLength(60);
    await sendSample(page, 'status_failure_long');
    expect(resizesIn(await callsUntil(page, 'resize_overlay'))).toEqual([[327, 84]]);
    await page.clock.runFor(1_000);
    expect(resizesIn(await calls())).toEqual([]);
  });

  it('sizes the frame to the content and aligns it to the corner', async () => {
    const { page } = await open();
    await sendSample(page, 'state_recording');
    // Once the morph has ended.
    await expect.poll(async () => (await frame(page).boundingBox())!.width).toBe(250);
    const box = await frame(page).boundingBox();
    const viewport = page.viewportSize()!;
    expect(box!.x + 250).toBeCloseTo(viewport.width - 14, 0);
    expect(box!.y + 44).toBeCloseTo(viewport.height - 14, 0);

    await sendSample(page, 'settings_cobalt_top');
    await expect.poll(async () => (await frame(page).boundingBox())!.y).toBeCloseTo(14, 0);
  });
});

describe('status', () => {
  it.each([
    ['a success', 'status_copied', 2_500, [208, 66]],
    ['a failure', 'status_failure_long', 4_500, [327, 84]],
  ])('removes %s after its time and brings the dot back', async (_what, sample, ms, window) => {
    const { page, calls } = await open();
    await calls();
    const text = (barSample(sample).payload as { text: string }).text;
    await sendSample(page, sample);
    await expect.poll(() => shownText(page)).toBe(text);
    expect(resizesIn(await callsUntil(page, 'resize_overlay'))).toEqual([window]);
    await page.clock.runFor(ms - 1);
    expect(await shownText(page)).toBe(text);
    await page.clock.runFor(1);
    await expect.poll(() => shownText(page)).toBe('');
    await page.clock.runFor(419);
    expect(resizesIn(await calls())).toEqual([]);
    await page.clock.runFor(1);
    expect(resizesIn(await callsUntil(page, 'resize_overlay'))).toEqual([[42, 42]]);
  });

  it('keeps a sticky status until the core clears it, and a status without `sticky` is not sticky', async () => {
    const { page } = await open();
    await sendSample(page, 'status_sticky');
    await expect.poll(() => shownText(page)).toBe('Waiting for the model');
    await page.clock.runFor(60_000);
    expect(await shownText(page)).toBe('Waiting for the model');
    await emitFromStandIn(page, 'kovi://flowbar/status_clear', null);
    await expect.poll(() => shownText(page)).toBe('');

    await sendSample(page, 'status_basic');
    await expect.poll(() => shownText(page)).toBe('Added to your tasks');
    await page.clock.runFor(2_500);
    await expect.poll(() => shownText(page)).toBe('');
  });

  it('runs the timer of a status hidden behind a card, and shows it when the card closes in time', async () => {
    const { page } = await open();
    await sendSample(page, 'summary');
    await sendSample(page, 'status_copied');
    await expect.poll(() => frameLabel(page)).toBe('Kovi: summary');
    await page.clock.runFor(1_000);
    await page.getByRole('button', { name: 'Close' }).click();
    await expect.poll(() => shownText(page)).toBe('Copied');
    await page.clock.runFor(1_500);
    await expect.poll(() => shownText(page)).toBe('');
  });
});

describe('Escape', () => {
  it('acts once on a key press that arrives both as the core event and as a key, and again 150 ms later', async () => {
    const { page, calls } = await open();
    await sendSample(page, 'reminder_confirm');
    await page.getByRole('button', { name: 'Edit' }).click();
    await expect(page.locator('textarea')).toBeTruthy();
    await calls();

    // One press, two deliveries: edit mode ends, the reminder is not discarded.
    await emitFromStandIn(page, 'kovi://flowbar/global_escape', null);
    await page.keyboard.press('Escape');
    await expect.poll(() => page.locator('textarea').count()).toBe(0);
    expect((await calls()).map((call) => call.name)).not.toContain('discard_pending_reminder');

    await page.clock.runFor(150);
    await page.keyboard.press('Escape');
    expect((await callsUntil(page, 'discard_pending_reminder')).map((call) => call.name)).toContain('discard_pending_reminder');
    await expect.poll(() => frameLabel(page)).toBe('Kovi idle');
  });

  it('leaves the e-mail card alone while dictating', async () => {
    const { page, calls } = await open();
    await sendSample(page, 'email_confirm');
    await sendSample(page, 'state_recording');
    await expect.poll(() => page.locator('[data-recording-dot]').count()).toBe(1);
    await emitFromStandIn(page, 'kovi://flowbar/global_escape', null);
    await page.clock.runFor(500);
    expect((await calls()).map((call) => call.name)).not.toContain('discard_pending_email');
    expect(await frameLabel(page)).toBe('Kovi: confirm email to Ana García');
  });
});
