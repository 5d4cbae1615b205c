// The bar's document preview against the stand-in bridge, with a small PDF written here and an image
// drawn by the page: loading, sizing, paging, zoom, find and closing.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';

import { frame, frameLabel, resizesIn } from './support/bar_page';
import { pdfBase64 } from './support/pdf_fixture';
import { usePageSession } from './support/session';
import { callsUntil, emitFromStandIn, scriptStandIn, takeStandInCalls, useStandInBridge } from './support/stand_in';

const PREVIEW = 'kovi://flowbar/document_preview';

const FIVE_PAGES = pdfBase64(['Alpha contract', 'Total due: 40 euros', 'Terms', 'Signatures', 'Total paid']);
const ONE_PAGE = pdfBase64(['A single page']);

const session = usePageSession();

// A bar page on a screen whose available area is `screen`, on the real clock (the renderer's worker
// keeps its own time).
async function openPreviewBar(answers: Record<string, unknown>, screen = { width: 1920, height: 1040 }): Promise<Page> {
  session.context = await session.browser.newContext({ viewport: { width: 700, height: 900 } });
  await session.context.addInitScript((room) => {
    Object.defineProperty(window.screen, 'availWidth', { get: () => room.width });
    Object.defineProperty(window.screen, 'availHeight', { get: () => room.height });
  }, screen);
  await useStandInBridge(session.context, { answers: { platform: 'windows', ...answers } });
  const page = await session.context.newPage();
  await page.goto(session.server.url('/overlay.html'));
  await page.waitForFunction(() => window.__standIn.listenerCount('kovi://flowbar/document_preview') > 0);
  await takeStandInCalls(page);
  return page;
}

const action = (page: Page, name: string) => page.locator(`[data-action="${name}"]`);
const pageLabel = (page: Page) => page.locator('[data-page-label]').innerText();
const findStatus = (page: Page) => page.locator('[data-find-status]').innerText();
// The shown document's box once the frame has finished growing to the card's size.
async function shownBox(page: Page): Promise<{ width: number; height: number }> {
  await page.waitForFunction(() => document.getAnimations().every((animation) => !(animation instanceof CSSTransition) || animation.playState !== 'running'));
  return page.locator('[data-pdf-page], [data-preview-body] img').first().evaluate((node) => {
    const box = node.getBoundingClientRect();
    return { width: box.width, height: box.height };
  });
}
const lastResize = async (page: Page) => resizesIn(await takeStandInCalls(page)).at(-1);

// Waits until the shown PDF page has been drawn into the canvas and its text layer built.
async function drawn(page: Page, text: string): Promise<void> {
  await page.waitForFunction(() => {
    const box = document.querySelector('[data-pdf-page]');
    return box?.querySelector('canvas')?.dataset.drawnPage === box?.getAttribute('data-pdf-page');
  });
  await expect.poll(() => page.locator('.koviTextLayer').innerText(), { timeout: 10_000 }).toContain(text);
}

describe('PDF preview', () => {
  it('fetches the bytes, sizes the card by the page shape and the screen, and pages with the keys and buttons', async () => {
    const page = await openPreviewBar({ get_document_bytes: FIVE_PAGES });
    await emitFromStandIn(page, PREVIEW, { id: 5, kind: 'pdf', name: 'Contract.pdf' });
    const fetched = await callsUntil(page, 'get_document_bytes');
    expect(fetched.filter((call) => call.name === 'get_document_bytes').map((call) => call.args)).toEqual([{ id: 5 }]);
    await drawn(page, 'Alpha contract');
    expect(await pageLabel(page)).toBe('Page 1 of 5');
    // Body 680 high (the shape asks 802.35, the screen allows 870): card 620 by 778, window 648 by 806.
    await expect.poll(() => lastResize(page)).toEqual([648, 806]);
    // The preview has no label of its own: the frame keeps the pill's.
    expect(await frameLabel(page)).toBe('Kovi idle');

    // The icon-only paging buttons are named by the page they lead to.
    expect(await page.getByRole('button', { name: 'Page 2 of 5', exact: true }).getAttribute('data-action')).toBe('next-page');
    expect(await page.getByRole('button', { name: 'Page 1 of 5', exact: true }).getAttribute('data-action')).toBe('previous-page');

    await page.keyboard.press('ArrowRight');
    await drawn(page, 'Total due');
    expect(await pageLabel(page)).toBe('Page 2 of 5');
    expect(await page.getByRole('button', { name: 'Page 3 of 5', exact: true }).getAttribute('data-action')).toBe('next-page');
    await action(page, 'previous-page').click();
    expect(await pageLabel(page)).toBe('Page 1 of 5');
    expect(await action(page, 'previous-page').isDisabled()).toBe(true);
    for (let step = 0; step < 6; step += 1) await page.keyboard.press('ArrowRight');
    expect(await pageLabel(page)).toBe('Page 5 of 5');
    expect(await action(page, 'next-page').isDisabled()).toBe(true);
  });

  it('zooms by steps up to 2.5 and with Ctrl+wheel around the pointer', async () => {
    const page = await openPreviewBar({ get_document_bytes: ONE_PAGE });
    await emitFromStandIn(page, PREVIEW, { id: 9, kind: 'pdf', name: 'One.pdf' });
    await drawn(page, 'A single page');
    // One page: no paging row is counted, and none is shown.
    expect(await page.locator('[data-page-label]').count()).toBe(0);
    const fitted = await shownBox(page);

    const plus = action(page, 'zoom-in');
    for (let step = 0; step < 6; step += 1) await plus.click();
    expect(await plus.isDisabled()).toBe(true);
    expect((await shownBox(page)).width).toBeCloseTo(fitted.width * 2.5, 1);
    const minus = action(page, 'zoom-out');
    for (let step = 0; step < 6; step += 1) await minus.click();
    expect((await shownBox(page)).width).toBeCloseTo(fitted.width, 1);

    // One wheel step of −200 (held to −80) at zoom 1 gives 1.8.
    const body = await page.locator('[data-preview-body]').boundingBox();
    await page.mouse.move(body!.x + body!.width / 2, body!.y + body!.height / 2);
    await page.keyboard.down('Control');
    await page.mouse.wheel(0, -200);
    await page.keyboard.up('Control');
    await expect.poll(async () => (await shownBox(page)).width / fitted.width).toBeCloseTo(1.8, 2);
    // The text layer follows the zoom after the redraw.
    await expect
      .poll(() => page.locator('.koviTextLayer').evaluate((node) => node.getBoundingClientRect().width))
      .toBeCloseTo(fitted.width * 1.8, 0);
  });

  it('finds a word on several pages, moves between matches with Enter, and closes the find bar before the card', async () => {
    const page = await openPreviewBar({ get_document_bytes: FIVE_PAGES });
    await emitFromStandIn(page, PREVIEW, { id: 5, kind: 'pdf', name: 'Contract.pdf' });
    await drawn(page, 'Alpha contract');
    // The first press inside the card asks for the keyboard focus, once.
    await page.locator('[data-preview-body]').click();
    await page.locator('[data-preview-body]').click();
    await page.keyboard.press('Control+f');
    const field = page.getByRole('textbox', { name: 'Find in document' });
    await expect.poll(() => field.evaluate((node) => node === document.activeElement)).toBe(true);
    await field.fill('TOTAL');
    await expect.poll(() => findStatus(page)).toBe('1 of 2');
    await expect.poll(() => pageLabel(page)).toBe('Page 2 of 5');
    await expect.poll(() => page.locator('[data-find-highlight]').count()).toBe(1);
    // The match buttons are named by the match they lead to, both ways round.
    expect(await action(page, 'next-match').getAttribute('aria-label')).toBe('2 of 2');
    expect(await action(page, 'previous-match').getAttribute('aria-label')).toBe('2 of 2');
    await field.press('Enter');
    await expect.poll(() => pageLabel(page)).toBe('Page 5 of 5');
    expect(await findStatus(page)).toBe('2 of 2');
    await field.press('Enter');
    await expect.poll(() => pageLabel(page)).toBe('Page 2 of 5');
    await field.press('Shift+Enter');
    await expect.poll(() => pageLabel(page)).toBe('Page 5 of 5');
    await field.fill('nowhere');
    await expect.poll(() => findStatus(page)).toBe('No results');
    expect(await action(page, 'next-match').isDisabled()).toBe(true);
    expect(await page.getByRole('button', { name: 'No results', exact: true }).count()).toBe(2);

    await page.keyboard.press('Escape');
    await expect.poll(() => field.count()).toBe(0);
    expect(await page.locator('[data-document-preview]').count()).toBe(1);
    // Past the Escape debounce, the next Escape closes the card and gives the focus back.
    await page.waitForTimeout(200);
    await page.keyboard.press('Escape');
    const calls = await callsUntil(page, 'unfocus_document_preview');
    expect(calls.map((call) => call.name).filter((name) => name.endsWith('document_preview'))).toEqual([
      'focus_document_preview',
      'unfocus_document_preview',
    ]);
    expect(await page.locator('[data-document-preview]').count()).toBe(0);
  });

  it('elsewhere than on Windows takes Escape only from the core: one press closes the find bar, the next the card', async () => {
    const page = await openPreviewBar({ get_document_bytes: FIVE_PAGES, platform: 'macos' });
    await emitFromStandIn(page, PREVIEW, { id: 5, kind: 'pdf', name: 'Contract.pdf' });
    await drawn(page, 'Alpha contract');
    await page.keyboard.press('Control+f');
    const field = page.getByRole('textbox', { name: 'Find in document' });
    await expect.poll(() => field.evaluate((node) => node === document.activeElement)).toBe(true);
    // The key press in the field and the core's event for the same press make one Escape.
    await field.press('Escape');
    await emitFromStandIn(page, 'kovi://flowbar/global_escape', null);
    await expect.poll(() => field.count()).toBe(0);
    expect(await page.locator('[data-document-preview]').count()).toBe(1);
    await emitFromStandIn(page, 'kovi://flowbar/global_escape', null);
    await expect.poll(() => page.locator('[data-document-preview]').count()).toBe(0);
  });

  it('searches every page again after the find bar was closed while pages were being read', async () => {
    // Long enough that the pages are still being read when the bar closes.
    const lines = Array.from({ length: 400 }, (_, index) => (index === 399 ? 'Final page' : `Page text ${index + 1}`));
    const page = await openPreviewBar({ get_document_bytes: pdfBase64(lines) });
    await emitFromStandIn(page, PREVIEW, { id: 8, kind: 'pdf', name: 'Long.pdf' });
    await drawn(page, 'Page text 1');
    await page.keyboard.press('Control+f');
    await page.getByRole('textbox', { name: 'Find in document' }).fill('final');
    await expect.poll(() => findStatus(page)).toBe('Searching…');
    await page.keyboard.press('Escape');
    await expect.poll(() => page.getByRole('textbox').count()).toBe(0);
    await action(page, 'find').click();
    await page.getByRole('textbox', { name: 'Find in document' }).fill('final');
    await expect.poll(() => findStatus(page), { timeout: 20_000 }).toBe('1 of 1');
    await expect.poll(() => pageLabel(page)).toBe('Page 400 of 400');
  });

  it('fetches again and starts over for a second payload of the same document; null closes without a command', async () => {
    const page = await openPreviewBar({ get_document_bytes: FIVE_PAGES });
    await emitFromStandIn(page, PREVIEW, { id: 5, kind: 'pdf', name: 'Contract.pdf' });
    await drawn(page, 'Alpha contract');
    await page.keyboard.press('ArrowRight');
    await action(page, 'zoom-in').click();
    await takeStandInCalls(page);
    await emitFromStandIn(page, PREVIEW, { id: 5, kind: 'pdf', name: 'Contract.pdf' });
    await callsUntil(page, 'get_document_bytes');
    await drawn(page, 'Alpha contract');
    expect(await pageLabel(page)).toBe('Page 1 of 5');
    expect(await action(page, 'zoom-out').isDisabled()).toBe(false);
    await emitFromStandIn(page, PREVIEW, null);
    await expect.poll(() => page.locator('[data-document-preview]').count()).toBe(0);
    expect((await takeStandInCalls(page)).map((call) => call.name)).not.toContain('unfocus_document_preview');
  });

  it('stays on "Loading…" for a document the core cannot read or the renderer cannot open', async () => {
    for (const bytes of [null, Buffer.from('not a pdf at all').toString('base64')]) {
      const page = await openPreviewBar({ get_document_bytes: bytes });
      await emitFromStandIn(page, PREVIEW, { id: 2, kind: 'pdf', name: 'Broken.pdf' });
      await callsUntil(page, 'get_document_bytes');
      await page.waitForTimeout(500);
      expect(await frame(page).innerText()).toContain('Loading…');
      await session.context!.close();
    }
  });
});

describe('image preview', () => {
  it('shows the image at its shape on a narrow card, without find or paging, and zooms', async () => {
    const page = await openPreviewBar({}, { width: 600, height: 1040 });
    // A 1600 by 900 picture, drawn by the page itself.
    const picture = await page.evaluate(() => {
      const canvas = document.createElement('canvas');
      canvas.width = 1600;
      canvas.height = 900;
      const context2d = canvas.getContext('2d')!;
      context2d.fillStyle = '#3a6';
      context2d.fillRect(0, 0, 1600, 900);
      return canvas.toDataURL('image/png');
    });
    await scriptStandIn(page, { answers: { platform: 'windows', get_document_bytes: picture } });
    await emitFromStandIn(page, PREVIEW, { id: 3, kind: 'image', name: 'Whiteboard.png' });
    await page.getByRole('img', { name: 'Whiteboard.png' }).waitFor();
    // 528 wide (600 − 72); the body keeps the shape: 528 × 900 / 1600 = 297, held at 340.
    await expect.poll(() => lastResize(page)).toEqual([556, 61 + 340 + 28]);
    await page.keyboard.press('Control+f');
    expect(await page.getByRole('textbox').count()).toBe(0);
    expect(await action(page, 'find').count()).toBe(0);
    expect(await page.locator('[data-page-label]').count()).toBe(0);
    const fitted = await shownBox(page);
    await action(page, 'zoom-in').click();
    expect((await shownBox(page)).width).toBeCloseTo(fitted.width * 1.25, 1);
  });

  it('is 620 wide on a wide screen and as high as a landscape picture needs', async () => {
    const page = await openPreviewBar({});
    const picture = await page.evaluate(() => {
      const canvas = document.createElement('canvas');
      canvas.width = 1600;
      canvas.height = 900;
      return canvas.toDataURL('image/png');
    });
    await scriptStandIn(page, { answers: { platform: 'windows', get_document_bytes: picture } });
    await emitFromStandIn(page, PREVIEW, { id: 4, kind: 'image', name: 'Wide.png' });
    await page.getByRole('img', { name: 'Wide.png' }).waitFor();
    await expect.poll(() => lastResize(page)).toEqual([648, 409.75 + 28]);
  });
});
