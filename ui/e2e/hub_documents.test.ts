// The documents page with its template dialogs, in a real browser against the stand-in bridge and
// the real core.
import type { BrowserContext, Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';

import type { BulkGenerationResult, DocumentEntry, TemplateEntry } from '../src/bridge/types';
import { english } from '../src/texts/english';
import { spanish } from '../src/texts/spanish';
import { healthyAnswers, HUB_PAGE, pageText } from './support/hub';
import { pdfFromObjects } from './support/pdf_fixture';
import { usePageSession, useSuiteTestHost } from './support/session';
import { callsNamed, callsUntil, emitFromStandIn, scriptStandIn, takeStandInCalls, useStandInBridge } from './support/stand_in';
import { useTestHost } from './support/test_host';

const session = usePageSession();

// A PDF of one page per size given (in points); each page is a light sheet with a blue band.
function minimalPdf(pages: readonly (readonly [number, number])[]): string {
  const bodies: string[] = [];
  const pageIds = pages.map((_, index) => 3 + index * 2);
  bodies[1] = '<< /Type /Catalog /Pages 2 0 R >>';
  bodies[2] = `<< /Type /Pages /Kids [${pageIds.map((id) => `${id} 0 R`).join(' ')}] /Count ${pages.length} >>`;
  pages.forEach(([width, height], index) => {
    const id = pageIds[index]!;
    const stream = `0.85 0.9 1 rg 0 0 ${width} ${height} re f 0.2 0.4 0.8 rg 10 10 ${width - 20} ${height / 3} re f`;
    bodies[id] = `<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ${width} ${height}] /Contents ${id + 1} 0 R >>`;
    bodies[id + 1] = `<< /Length ${stream.length} >>\nstream\n${stream}\nendstream`;
  });
  return pdfFromObjects(bodies);
}

// A 1 × 1 PNG.
const PNG_DATA_URL =
  'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==';

function documentEntry(id: number, fields: Partial<DocumentEntry> = {}): DocumentEntry {
  return { id, name: `Document ${id}`, file_name: `${id}.bin`, kind: 'pdf', added_ts: 1_000 + id, storage_format: 'EncryptedV1', ...fields };
}

function templateEntry(id: number, fields: Partial<TemplateEntry> = {}): TemplateEntry {
  return {
    id,
    name: `Template ${id}`,
    file_name: `${id}.bin`,
    original_file_name: `template-${id}.docx`,
    kind: 'docx',
    variables: [],
    added_ts: 1_000 + id,
    last_values: {},
    last_bulk_rows: [],
    storage_format: 'EncryptedV1',
    ...fields,
  };
}

interface Opening {
  answers?: Record<string, unknown>;
  // get_document_bytes by the id asked for.
  bytes?: Record<number, string | null>;
  language?: 'english' | 'spanish';
}

// A hub on the documents page. Its clipboard records what is written; the caller's test runs on it
// and the context is closed whatever happens.
async function withDocuments({ answers = {}, bytes = {}, language = 'english' }: Opening, test: (page: Page) => Promise<void>) {
  const context = await session.browser.newContext({ viewport: { width: 920, height: 900 } });
  try {
    await useStandInBridge(context, { answers: healthyAnswers({ get_language: language, ...answers }) });
    await context.addInitScript((byId) => {
      const w = window as unknown as { __copied: string[] };
      w.__copied = [];
      Object.defineProperty(navigator, 'clipboard', { value: { writeText: async (text: string) => void w.__copied.push(text) } });
      if (Object.keys(byId).length === 0) return;
      Object.defineProperty(window.__standIn.answers, 'get_document_bytes', {
        enumerable: true,
        get() {
          const asked = window.__standIn.calls.filter((call) => call.name === 'get_document_bytes').at(-1);
          return (byId as Record<string, string | null>)[String(asked?.args.id)] ?? null;
        },
      });
    }, bytes);
    const page = await context.newPage();
    await page.goto(session.server.url(HUB_PAGE));
    await page.click('nav [data-page="documents"]');
    await page.waitForSelector('[data-page-view="documents"]');
    await test(page);
  } finally {
    await context.close();
  }
}

const dialog = (page: Page) => page.locator('[role="dialog"]');
const showTemplates = (page: Page) => page.click('[role="radio"]:has-text("Templates")');

describe('reference documents', () => {
  it.each([
    // A wide single page: the width limits; no page-count badge.
    { pages: [[600, 300]] as const, css: [190, 95], canvas: [380, 190], badge: null },
    // Three tall pages: the height limits; the badge in the plural.
    { pages: [[200, 400], [200, 400], [200, 400]] as const, css: [64, 128], canvas: [128, 256], badge: '3 pages' },
  ])('draws page 1 of a $pages.length-page PDF fitted to the thumbnail box at twice the scale', async ({ pages, css, canvas, badge }) => {
    await withDocuments({ answers: { get_documents: [documentEntry(7)] }, bytes: { 7: minimalPdf(pages) } }, async (page) => {
      const drawn = page.locator('[data-document-card="7"] canvas[data-thumbnail="pdf"]');
      await drawn.waitFor();
      const box = await drawn.evaluate((node) => {
        const element = node as HTMLCanvasElement;
        const shown = element.getBoundingClientRect();
        // The band drawn across the page's lower third must be on the canvas: the page was really drawn.
        const pixel = element.getContext('2d')!.getImageData(element.width / 2, Math.round(element.height * 0.8), 1, 1).data;
        return { width: element.width, height: element.height, css: [shown.width, shown.height], pixel: [...pixel] };
      });
      expect([box.width, box.height]).toEqual(canvas);
      expect(box.css[0]).toBeCloseTo(css[0]!, 3);
      expect(box.css[1]).toBeCloseTo(css[1]!, 3);
      expect(box.pixel.slice(0, 3)).toEqual([51, 102, 204]);
      const count = page.locator('[data-document-card="7"] [data-page-count]');
      if (badge === null) expect(await count.count()).toBe(0);
      else expect(await count.textContent()).toBe(badge);
      expect(await page.textContent('[data-document-card="7"] [data-kind-badge]')).toBe('PDF');
    });
  });

  it('orders cards newest first, shows images, and keeps the placeholder when there is no picture', async () => {
    const documents = [
      documentEntry(0, { kind: 'image', added_ts: 100, name: 'Passport' }),
      documentEntry(10, { kind: 'image', added_ts: 300, name: 'Plan' }),
      documentEntry(2, { kind: 'image', added_ts: 200, name: 'Photo' }),
      documentEntry(3, { kind: 'pdf', added_ts: 50, name: 'Broken' }),
    ];
    await withDocuments({ answers: { get_documents: documents }, bytes: { 2: PNG_DATA_URL, 3: 'not a pdf at all' } }, async (page) => {
      await page.waitForSelector('[data-document-card="2"] img[data-thumbnail="image"]');
      expect(await page.locator('[data-document-card]').evaluateAll((cards) => cards.map((card) => card.getAttribute('data-document-card')))).toEqual([
        '10', '2', '0', '3',
      ]);
      expect(await page.getAttribute('[data-document-card="2"] img', 'src')).toBe(PNG_DATA_URL);
      expect(await page.textContent('[data-document-card="2"] [data-kind-badge]')).toBe('IMG');
      // No bytes: the id picks the gradient (0 → danger, 10 → caution), the same on every showing.
      const gradient = (id: number) => page.getAttribute(`[data-document-card="${id}"] [data-placeholder="image"]`, 'style');
      expect(await gradient(0)).toContain('var(--nuvra-danger-soft), var(--nuvra-danger-soft-border)');
      expect(await gradient(10)).toContain('var(--nuvra-caution-soft), var(--nuvra-caution-soft-border)');
      // Bytes that are no PDF leave the sheet placeholder and no badge.
      await page.waitForTimeout(300);
      expect(await page.locator('[data-document-card="3"] [data-placeholder="pdf"]').count()).toBe(1);
      expect(await page.locator('[data-document-card="3"] canvas').count()).toBe(0);
      expect(await page.textContent('[data-document-card="10"] [data-trigger]')).toBe('"Kovi, show Plan"');
    });
  });

  it('previews on a click, Enter or Space; the name and the delete box do not preview', async () => {
    await withDocuments({ answers: { get_documents: [documentEntry(4, { name: 'Lease' })] } }, async (page) => {
      const card = page.locator('[data-document-card="4"]');
      await card.waitFor();
      await takeStandInCalls(page);
      await card.click({ position: { x: 20, y: 60 } });
      expect(callsNamed(await callsUntil(page, 'preview_document'), 'preview_document').map((call) => call.args)).toEqual([{ id: 4 }]);
      await card.focus();
      await page.keyboard.press('Enter');
      await page.keyboard.press(' ');
      expect(callsNamed(await callsUntil(page, 'preview_document', 2), 'preview_document')).toHaveLength(2);

      // Delete: two steps inside the box, none of it opens the preview. The icon button has a name.
      await card.hover();
      expect(await card.getByRole('button', { name: english.documents.remove, exact: true }).count()).toBe(1);
      await card.locator('[data-delete-box] button').click();
      await card.locator('[data-delete-box] button:has-text("Delete for good?")').click();
      // Removed, then the list read again; nothing opened.
      const removed = await callsUntil(page, 'get_documents');
      expect(removed.map((call) => call.name)).toEqual(['remove_document', 'get_documents']);
      expect(removed[0]!.args).toEqual({ id: 4 });
    });
  });

  it('renames on Enter or leaving the field, and not for blanks, the same name or Escape', async () => {
    await withDocuments({ answers: { get_documents: [documentEntry(5, { name: 'Lease' })] } }, async (page) => {
      const card = page.locator('[data-document-card="5"]');
      const field = card.locator('input');
      const edit = async (text: string, key: 'Enter' | 'Escape' | 'blur') => {
        await card.locator('[data-name]').click();
        expect(await field.evaluate((node) => node === document.activeElement)).toBe(true);
        expect(await field.getAttribute('placeholder')).toBe('Name…');
        await field.fill(text);
        if (key === 'blur') await page.click('h1');
        else await field.press(key);
        await field.waitFor({ state: 'detached' });
      };
      await card.waitFor();
      await takeStandInCalls(page);
      for (const [text, key] of [['   ', 'Enter'], [' Lease ', 'Enter'], ['Other', 'Escape'], ['Lease', 'blur']] as const) await edit(text, key);
      await page.waitForTimeout(150);
      const none = await takeStandInCalls(page);
      expect(callsNamed(none, 'rename_document')).toHaveLength(0);
      expect(callsNamed(none, 'preview_document')).toHaveLength(0);

      await edit('  New lease  ', 'Enter');
      expect(callsNamed(await callsUntil(page, 'get_documents'), 'rename_document').map((call) => call.args)).toEqual([{ id: 5, name: 'New lease' }]);
      await edit('Lease 2', 'blur');
      expect(callsNamed(await callsUntil(page, 'get_documents'), 'rename_document').map((call) => call.args)).toEqual([{ id: 5, name: 'Lease 2' }]);
    });
  });

  it('shows a failed add as its message until the next success; a cancelled add changes nothing', async () => {
    await withDocuments({ answers: { add_document: { outcome: 'Failed', value: 'UnsupportedFileType' } } }, async (page) => {
      expect(await page.textContent('[data-empty]')).toBe(english.documents.emptyState);
      const tile = page.locator('[data-add-tile]');
      await tile.click();
      await page.waitForSelector(`text=${english.documents.operationUnsupportedFileType}`);

      // A kind the documents section has no text for reads as the operation's own message.
      await scriptStandIn(page, { answers: healthyAnswers({ add_document: { outcome: 'Failed', value: 'TemplateUnparseable' } }) });
      await tile.click();
      await page.waitForSelector(`text=${english.documents.couldNotAddDocument}`);

      await scriptStandIn(page, { answers: healthyAnswers({ add_document: { outcome: 'Cancelled' } }) });
      await takeStandInCalls(page);
      await tile.focus();
      await page.keyboard.press('Enter');
      await callsUntil(page, 'add_document');
      await page.waitForTimeout(150);
      expect(callsNamed(await takeStandInCalls(page), 'get_documents')).toHaveLength(0);
      expect(await page.locator('[role="alert"]').textContent()).toBe(english.documents.couldNotAddDocument);

      // A wrapper failure is an unknown failure.
      await scriptStandIn(page, { answers: healthyAnswers(), rejections: { add_document: 'gone' } });
      await tile.click();
      await callsUntil(page, 'add_document');
      expect(await page.locator('[role="alert"]').textContent()).toBe(english.documents.couldNotAddDocument);

      await scriptStandIn(page, {
        answers: healthyAnswers({ add_document: { outcome: 'Success', value: documentEntry(1) }, get_documents: [documentEntry(1)] }),
      });
      await page.keyboard.press(' ');
      await page.waitForSelector('[data-document-card="1"]');
      expect(await page.locator('[role="alert"]').count()).toBe(0);
    });
  });
});

describe('templates', () => {
  const nine = ['a1', 'a2', 'a3', 'a4', 'a5', 'a6', 'a7', 'a8', 'a9'];

  it('shows the chips, the count of the rest and the field count on each card, newest first', async () => {
    const templates = [
      templateEntry(1, { variables: nine, added_ts: 10 }),
      templateEntry(2, { variables: [], added_ts: 30, original_file_name: 'blank.txt', kind: 'text' }),
      templateEntry(3, { variables: ['only'], added_ts: 20 }),
    ];
    await withDocuments({ answers: { get_templates: templates } }, async (page) => {
      await showTemplates(page);
      await page.waitForSelector('[data-template-card="1"]');
      expect(await page.locator('[data-template-card]').evaluateAll((cards) => cards.map((card) => card.getAttribute('data-template-card')))).toEqual([
        '2', '3', '1',
      ]);
      const card = (id: number) => page.locator(`[data-template-card="${id}"]`);
      expect(await card(1).locator('[data-chip]').allTextContents()).toEqual(nine.slice(0, 6));
      expect(await card(1).locator('[data-chip-more]').textContent()).toBe('+3 more');
      expect(await card(1).locator('[data-fields-count]').textContent()).toBe('9 fields');
      expect(await card(2).locator('[data-chips]').textContent()).toBe('No variables found');
      expect(await card(2).locator('[data-fields-count]').textContent()).toBe('0 fields');
      expect(await card(2).locator('[data-original-name]').textContent()).toBe('blank.txt');
      expect(await card(3).locator('[data-chip-more]').count()).toBe(0);
      expect(await card(3).locator('[data-fields-count]').textContent()).toBe('1 field');
    });
  });

  it('creates a text template: Create waits for both fields, a failure shows, a success reloads and closes', async () => {
    await withDocuments({ answers: { add_template_from_text: { outcome: 'Failed', value: 'Unknown' } } }, async (page) => {
      await showTemplates(page);
      await page.click('button:has-text("New text template")');
      const create = dialog(page).locator('button:text-is("Create")');
      expect(await page.evaluate(() => document.activeElement?.hasAttribute('data-template-name'))).toBe(true);
      await page.keyboard.type('  Letter ');
      expect(await create.isDisabled()).toBe(true);
      await dialog(page).locator('[data-template-text]').fill('  ');
      expect(await create.isDisabled()).toBe(true);
      await dialog(page).locator('[data-template-text]').fill('Dear {{name}},\n');
      await takeStandInCalls(page);
      await create.click();
      expect(callsNamed(await callsUntil(page, 'add_template_from_text'), 'add_template_from_text').map((call) => call.args)).toEqual([
        { name: 'Letter', content: 'Dear {{name}},\n' },
      ]);
      await dialog(page).locator(`text=${english.templates.couldNotCreateTemplate}`).waitFor();

      await scriptStandIn(page, {
        answers: healthyAnswers({
          add_template_from_text: { outcome: 'Success', value: templateEntry(4) },
          get_templates: [templateEntry(4, { name: 'Letter' })],
        }),
      });
      await create.click();
      await dialog(page).waitFor({ state: 'detached' });
      await page.waitForSelector('[data-template-card="4"]');

      // Escape and a click on the dimmed page close it too.
      await page.click('button:has-text("New text template")');
      await page.keyboard.press('Escape');
      await dialog(page).waitFor({ state: 'detached' });
      await page.click('button:has-text("New text template")');
      await page.mouse.click(5, 5);
      await dialog(page).waitFor({ state: 'detached' });
    });
  });

  it('a DOCX fill: a closed save dialog keeps the values, a failure shows, a success closes and offers the values again', async () => {
    const template = templateEntry(6, { name: 'Invoice', variables: ['client', 'amount'] });
    await withDocuments(
      { answers: { get_templates: [template], generate_from_template: { outcome: 'Cancelled' } } },
      async (page) => {
        await showTemplates(page);
        await page.click('[data-template-card="6"] button:text-is("Generate")');
        const generate = dialog(page).locator('button:text-is("Generate")');
        expect(await dialog(page).textContent()).toContain(english.templates.fillOutSub);
        expect(await dialog(page).locator('button:has-text("Use previous values")').count()).toBe(0);
        expect(await page.evaluate(() => document.activeElement?.getAttribute('data-field'))).toBe('client');
        await page.keyboard.type('ACME');
        await dialog(page).locator('[data-field="amount"]').fill('   ');
        expect(await generate.isDisabled()).toBe(true);
        await dialog(page).locator('[data-field="amount"]').fill('12 €');
        await takeStandInCalls(page);
        await generate.click();
        const sent = callsNamed(await callsUntil(page, 'generate_from_template'), 'generate_from_template');
        expect(sent.map((call) => call.args)).toEqual([{ id: 6, values: { client: 'ACME', amount: '12 €' } }]);
        // The save dialog was closed: everything stays as typed.
        await page.waitForTimeout(150);
        expect(await dialog(page).locator('[data-field="client"]').inputValue()).toBe('ACME');
        expect(await dialog(page).locator('[data-field="amount"]').inputValue()).toBe('12 €');
        expect(await generate.isEnabled()).toBe(true);
        expect(await dialog(page).locator('[role="alert"]').count()).toBe(0);

        await scriptStandIn(page, { answers: healthyAnswers({ get_templates: [template], generate_from_template: { outcome: 'Failed', value: 'PermissionDenied' } }) });
        await generate.click();
        await dialog(page).locator(`text=${english.templates.operationPermissionDenied}`).waitFor();
        await scriptStandIn(page, { answers: healthyAnswers({ get_templates: [template], generate_from_template: { outcome: 'Failed', value: 'TemplateRewriteFailed' } }) });
        await generate.click();
        await dialog(page).locator(`text=${english.templates.couldNotGenerate}`).waitFor();

        await scriptStandIn(page, { answers: healthyAnswers({ get_templates: [template], generate_from_template: { outcome: 'Success', value: null } }) });
        await generate.click();
        await dialog(page).waitFor({ state: 'detached' });

        // Opened again: fresh, with the values just used on offer without reading the list again.
        await takeStandInCalls(page);
        await page.click('[data-template-card="6"] button:text-is("Generate")');
        expect(await dialog(page).locator('[data-field="client"]').inputValue()).toBe('');
        await dialog(page).locator('button:has-text("Use previous values")').click();
        expect(await dialog(page).locator('[data-field="client"]').inputValue()).toBe('ACME');
        expect(await dialog(page).locator('[data-field="amount"]').inputValue()).toBe('12 €');
        expect(callsNamed(await takeStandInCalls(page), 'get_templates')).toHaveLength(0);
      },
    );
  });

  it('a text fill shows the filled text to copy; a template without variables can be generated at once', async () => {
    const letter = templateEntry(8, { name: 'Letter', kind: 'text', variables: [], original_file_name: 'letter.txt' });
    const filled = 'Dear Ana,\n\n  Welcome.';
    await withDocuments({ answers: { get_templates: [letter], fill_template_text: { outcome: 'Success', value: filled } } }, async (page) => {
      await showTemplates(page);
      await page.click('[data-template-card="8"] button:text-is("Generate")');
      expect(await dialog(page).textContent()).toContain(english.templates.fillOutSubText);
      expect(await dialog(page).textContent()).toContain('No variables found');
      await takeStandInCalls(page);
      await dialog(page).locator('button:text-is("Generate")').click();
      expect(callsNamed(await callsUntil(page, 'fill_template_text'), 'fill_template_text').map((call) => call.args)).toEqual([{ id: 8, values: {} }]);
      const box = dialog(page).locator('[data-filled-text]');
      expect(await box.evaluate((node) => (node as HTMLElement).innerText)).toBe(filled);
      // The mark shows for 1,400 ms after each copy, a second copy included.
      await page.clock.install();
      const copyButton = dialog(page).locator('button:has-text("Cop")');
      await copyButton.click();
      await dialog(page).locator('button:has-text("Copied")').waitFor();
      await page.clock.runFor(1_000);
      await copyButton.click();
      await page.clock.runFor(1_000);
      expect(await copyButton.textContent()).toBe('Copied');
      await page.clock.runFor(450);
      expect(await copyButton.textContent()).toBe('Copy');
      expect(await page.evaluate(() => (window as unknown as { __copied: string[] }).__copied)).toEqual([filled, filled]);
      await dialog(page).locator('button:not([data-step]):text-is("Done")').click();
      await dialog(page).waitFor({ state: 'detached' });
    });
  });

  it('opens the single fill for a template asked for by voice, once per request', async () => {
    const templates = [templateEntry(1, { name: 'Invoice', variables: ['client'] }), templateEntry(2, { name: 'Letter' })];
    await withDocuments({ answers: { get_templates: templates } }, async (page) => {
      await page.click('nav [data-page="home"]');
      await emitFromStandIn(page, 'kovi://hub/open-template', { template_id: 1 });
      await dialog(page).locator('#single-fill-title:has-text("Invoice")').waitFor();
      expect(await page.getAttribute('[role="radio"]:has-text("Templates")', 'aria-checked')).toBe('true');
      await page.keyboard.press('Escape');
      await dialog(page).waitFor({ state: 'detached' });

      // Shown again later, the page does not take the old request for a new one.
      await page.click('nav [data-page="home"]');
      await page.click('nav [data-page="documents"]');
      await page.waitForSelector('[data-page-view="documents"]');
      await page.waitForTimeout(200);
      expect(await dialog(page).count()).toBe(0);

      // A request while the page is shown; then one for a template that no longer exists.
      await emitFromStandIn(page, 'kovi://hub/open-template', { template_id: 2 });
      await dialog(page).locator('#single-fill-title:has-text("Letter")').waitFor();
      await page.keyboard.press('Escape');
      await takeStandInCalls(page);
      await emitFromStandIn(page, 'kovi://hub/open-template', { template_id: 9 });
      await callsUntil(page, 'get_templates');
      await page.waitForTimeout(150);
      expect(await dialog(page).count()).toBe(0);
    });
  });
});

describe('bulk generation', () => {
  const template = templateEntry(3, { name: 'Invoice', variables: ['client', 'city'] });

  async function openBulk(page: Page) {
    await showTemplates(page);
    await page.click('[data-template-card="3"] button:text-is("Generate")');
    await dialog(page).locator('button:has-text("Switch to bulk")').click();
    await dialog(page).locator('#bulk-title').waitFor();
  }

  const cellStatus = (page: Page) => dialog(page).locator('[data-cells-status]').textContent();
  const column = (page: Page, name: string) =>
    dialog(page).locator(`[data-cell="${name}"]`).evaluateAll((cells) => cells.map((cell) => (cell as HTMLInputElement).value));

  it('keeps 500 of 600 CSV rows with both notices, and a null answer changes nothing', async () => {
    // The core stops at 500 rows and says the file held more.
    const rows = Array.from({ length: 500 }, (_, index) => ({ client: `Client ${index}`, city: 'Lugo' }));
    rows[4] = { client: 'Only a client' } as (typeof rows)[number];
    await withDocuments({ answers: { get_templates: [template], import_bulk_csv: { rows, truncated: true } } }, async (page) => {
      await openBulk(page);
      expect(await cellStatus(page)).toBe('2 cells still empty');
      await takeStandInCalls(page);
      await dialog(page).locator('button:has-text("Import CSV…")').click();
      expect(callsNamed(await callsUntil(page, 'import_bulk_csv'), 'import_bulk_csv').map((call) => call.args)).toEqual([{ id: 3 }]);
      await dialog(page).locator('[data-row="499"]').waitFor();
      expect(await dialog(page).locator('[data-row]').count()).toBe(500);
      expect(await dialog(page).locator('[data-notice="csv-truncated"]').textContent()).toBe('Only the first 500 rows were imported.');
      expect(await dialog(page).locator('[data-notice="row-cap"]').textContent()).toBe('Row limit reached (500 max)');
      expect(await dialog(page).locator('button:has-text("Add row")').isDisabled()).toBe(true);
      // The row that lacked a column got an empty, tinted cell.
      expect(await dialog(page).locator('[data-row="4"] [data-cell="city"]').getAttribute('data-blank')).toBe('');
      expect(await cellStatus(page)).toBe('1 cell still empty');
      expect(await dialog(page).locator('button:has-text("Next")').isDisabled()).toBe(true);

      // Closing the file dialog: the rows and the notice stay.
      await scriptStandIn(page, { answers: healthyAnswers({ get_templates: [template], import_bulk_csv: null }) });
      await dialog(page).locator('button:has-text("Import CSV…")').click();
      await callsUntil(page, 'import_bulk_csv');
      await page.waitForTimeout(100);
      expect(await dialog(page).locator('[data-row]').count()).toBe(500);
      expect(await dialog(page).locator('[data-notice="csv-truncated"]').count()).toBe(1);

      // A file without rows keeps the table; a whole file clears the notice.
      await scriptStandIn(page, { answers: healthyAnswers({ get_templates: [template], import_bulk_csv: { rows: [], truncated: false } }) });
      await dialog(page).locator('button:has-text("Import CSV…")').click();
      await callsUntil(page, 'import_bulk_csv');
      await dialog(page).locator('[data-notice="csv-truncated"]').waitFor({ state: 'detached' });
      expect(await dialog(page).locator('[data-row]').count()).toBe(500);
    });
  });

  it('fills down, adds and removes rows, and runs with the rows, the pattern and the folder', async () => {
    const answer: BulkGenerationResult = {
      results: [
        { rowIndex: 0, fileName: 'Madrid — Invoice.docx', ok: true, reason: null },
        { rowIndex: 1, fileName: 'Lugo — Invoice.docx', ok: false, reason: 'writeFailed' },
        { rowIndex: 2, fileName: 'x.docx', ok: false, reason: 'fillFailed' },
      ],
      succeeded: 1,
      destDir: '/home/ana/out',
    };
    await withDocuments(
      { answers: { get_templates: [template], pick_bulk_output_folder: null, bulk_generate_from_template: null } },
      async (page) => {
        await openBulk(page);
        const removeButtons = dialog(page).locator('[data-remove-row]');
        expect(await removeButtons.isDisabled()).toBe(true);
        for (let added = 0; added < 2; added += 1) await dialog(page).locator('button:has-text("Add row")').click();
        expect(await cellStatus(page)).toBe('6 cells still empty');
        await dialog(page).locator('[data-row="2"] [data-cell="city"]').fill(' Madrid ');
        await dialog(page).locator('[data-row="1"] [data-cell="client"]').fill('Ana');
        expect(await dialog(page).locator('[data-fill-down="city"]').getAttribute('aria-label')).toBe('Fill every empty cell in this column');
        await dialog(page).locator('[data-fill-down="city"]').click();
        expect(await column(page, 'city')).toEqual([' Madrid ', ' Madrid ', ' Madrid ']);
        await dialog(page).locator('[data-fill-down="client"]').click();
        expect(await column(page, 'client')).toEqual(['Ana', 'Ana', 'Ana']);
        expect(await cellStatus(page)).toBe('Every cell filled — ready to generate');
        await dialog(page).locator('[data-row="1"] [data-cell="city"]').fill('Lugo');
        await dialog(page).locator('[data-row="0"] [data-remove-row]').click();
        expect(await column(page, 'city')).toEqual(['Lugo', ' Madrid ']);

        await dialog(page).locator('button:has-text("Next")').click();
        expect(await dialog(page).locator('[data-file-pattern]').inputValue()).toBe('{{client}} — Invoice.docx');
        expect(await dialog(page).locator('[data-folder]').textContent()).toBe('No folder chosen yet');
        expect(await dialog(page).locator('[data-summary]').textContent()).toBe('2 documents will be created in this folder.');
        const generate = dialog(page).locator('button:text-is("Generate")');
        expect(await generate.isDisabled()).toBe(true);
        // A closed folder dialog leaves no folder.
        await dialog(page).locator('button:has-text("Choose folder…")').click();
        await callsUntil(page, 'pick_bulk_output_folder');
        expect(await generate.isDisabled()).toBe(true);

        await scriptStandIn(page, { answers: healthyAnswers({ get_templates: [template], pick_bulk_output_folder: '/home/ana/out' }) });
        await dialog(page).locator('button:has-text("Choose folder…")').click();
        await dialog(page).locator('[data-folder]:has-text("/home/ana/out")').waitFor();
        await dialog(page).locator('[data-file-pattern]').fill('{{city}}.docx');
        // Back and forth keeps the rows and the pattern.
        await dialog(page).locator('[data-step="rows"]').click();
        expect(await column(page, 'city')).toEqual(['Lugo', ' Madrid ']);
        expect(await dialog(page).locator('[data-step="output"]').isDisabled()).toBe(true);
        await dialog(page).locator('button:has-text("Next")').click();
        expect(await dialog(page).locator('[data-file-pattern]').inputValue()).toBe('{{city}}.docx');

        // A run that failed as a whole stays on the output step without a message.
        await takeStandInCalls(page);
        await generate.click();
        const run = callsNamed(await callsUntil(page, 'bulk_generate_from_template'), 'bulk_generate_from_template');
        expect(run.map((call) => call.args)).toEqual([
          { id: 3, rows: [{ client: 'Ana', city: 'Lugo' }, { client: 'Ana', city: ' Madrid ' }], filenamePattern: '{{city}}.docx', destDir: '/home/ana/out' },
        ]);
        await generate.waitFor();
        expect(await generate.isEnabled()).toBe(true);
        expect(await dialog(page).locator('[role="alert"]').count()).toBe(0);

        await scriptStandIn(page, { answers: healthyAnswers({ get_templates: [template], bulk_generate_from_template: answer }) });
        await generate.click();
        await dialog(page).locator('[data-done-summary]').waitFor();
        expect(await dialog(page).locator('[data-done-summary]').textContent()).toBe('1 of 3 documents created');
        expect(await dialog(page).locator('[data-result]').allTextContents()).toEqual([
          'Madrid — Invoice.docx',
          "Lugo — Invoice.docxCouldn't write this file",
          "x.docxCouldn't fill in this row's values",
        ]);
        await takeStandInCalls(page);
        await dialog(page).locator('button:has-text("Open folder")').click();
        expect(callsNamed(await callsUntil(page, 'open_bulk_output_folder'), 'open_bulk_output_folder').map((call) => call.args)).toEqual([
          { destDir: '/home/ana/out' },
        ]);
        await dialog(page).locator('button:not([data-step]):text-is("Done")').click();
        await dialog(page).waitFor({ state: 'detached' });

        // Opened again: fresh, with the rows just used on offer.
        await openBulk(page);
        expect(await dialog(page).locator('[data-row]').count()).toBe(1);
        await dialog(page).locator('button:has-text("Use previous rows")').click();
        expect(await column(page, 'city')).toEqual(['Lugo', ' Madrid ']);
        await dialog(page).locator('button:has-text("Switch to single fill")').click();
        await dialog(page).locator('#single-fill-title').waitFor();
      },
    );
  });

  it('a template without variables: only the remove column, Next at once, the name as the pattern', async () => {
    const blank = templateEntry(3, { name: 'Notice', kind: 'text', variables: [] });
    await withDocuments({ answers: { get_templates: [blank] } }, async (page) => {
      await openBulk(page);
      expect(await dialog(page).locator('[data-rows-table] thead th').count()).toBe(1);
      expect(await cellStatus(page)).toBe('Every cell filled — ready to generate');
      await dialog(page).locator('button:has-text("Next")').click();
      expect(await dialog(page).locator('[data-file-pattern]').inputValue()).toBe('Notice.txt');
      expect(await dialog(page).locator('[data-summary]').textContent()).toBe('1 document will be created in this folder.');
    });
  });
});

describe('texts', () => {
  const missing = /undefined|\[object|NaN|\b(?:bulk|operation|couldNot|page|tab|trySaying|tryTyping)[A-Z]\w*/;

  it.each([
    ['english', english],
    ['spanish', spanish],
  ] as const)('shows no missing text in %s on the page and in every dialog', async (language, texts) => {
    const templates = [
      templateEntry(1, { name: 'Invoice', variables: ['a1', 'a2', 'a3', 'a4', 'a5', 'a6', 'a7'], last_values: { a1: 'x' }, last_bulk_rows: [{ a1: 'x' }] }),
      templateEntry(2, { name: 'Letter', kind: 'text', variables: [] }),
    ];
    const answers = {
      get_documents: [documentEntry(1), documentEntry(2, { kind: 'image' })],
      get_templates: templates,
      add_template: { outcome: 'Failed', value: 'StoredTemplateUnavailable' },
      fill_template_text: { outcome: 'Success', value: 'Filled' },
      pick_bulk_output_folder: '/out',
      bulk_generate_from_template: {
        results: [{ rowIndex: 0, fileName: 'a.txt', ok: false, reason: 'writeFailed' }],
        succeeded: 0,
        destDir: '/out',
      },
    };
    await withDocuments({ language, answers, bytes: { 1: minimalPdf([[100, 100], [100, 100]]) } }, async (page) => {
      const check = async () => {
        const text = await pageText(page);
        expect(text).not.toMatch(missing);
        return text;
      };
      await page.locator('[data-page-count]').waitFor();
      expect(await check()).toContain(texts.documents.pageCount(2));
      // The typed-mode hints too.
      await page.click(`[role="radio"]:text-is("${texts.tasks.modeTyped}")`);
      expect(await check()).toContain(texts.documents.tryTypingShowDocument.slice(0, 6));
      await page.click(`[role="radio"]:has-text("${texts.documents.tabTemplates}")`);
      await page.click('[data-add-tile]');
      await page.locator('[role="alert"]').waitFor();
      expect(await check()).toContain(texts.templates.operationStoredTemplateUnavailable);
      await page.click(`button:has-text("${texts.templates.newTextTemplate}")`);
      await check();
      await page.keyboard.press('Escape');
      await page.click(`[data-template-card="1"] button:has-text("${texts.templates.generate}")`);
      expect(await check()).toContain(texts.templates.fillOutSub);
      await dialog(page).locator('button >> nth=0').click();
      await dialog(page).locator('#bulk-title').waitFor();
      expect(await check()).toContain(texts.templates.bulkCellsEmpty(7));
      await page.keyboard.press('Escape');
      await page.click(`[data-template-card="2"] button:has-text("${texts.templates.generate}")`);
      await dialog(page).locator('button >> nth=0').click();
      await dialog(page).locator(`button:has-text("${texts.templates.bulkNext}")`).click();
      await dialog(page).locator(`button:has-text("${texts.templates.bulkChooseFolder}")`).click();
      await dialog(page).locator('[data-folder]:has-text("/out")').waitFor();
      await check();
      await dialog(page).locator(`button:has-text("${texts.templates.bulkGenerateAction}")`).click();
      await dialog(page).locator('[data-done-summary]').waitFor();
      expect(await check()).toContain(texts.templates.bulkReasonWriteFailed);
    });
  });
});

describe('with the real core', () => {
  const core = useSuiteTestHost();

  async function openHubOn(): Promise<{ context: BrowserContext; page: Page }> {
    const context = await session.browser.newContext({ bypassCSP: true, viewport: { width: 920, height: 900 } });
    await useTestHost(context, core.host, 'main');
    await context.addInitScript(() => {
      const w = window as unknown as { __copied: string[] };
      w.__copied = [];
      Object.defineProperty(navigator, 'clipboard', { value: { writeText: async (text: string) => void w.__copied.push(text) } });
    });
    const page = await context.newPage();
    await page.goto(session.server.url(HUB_PAGE));
    return { context, page };
  }

  it('creates a text template, fills it, bulk-generates nothing without a folder, renames and removes it', async () => {
    const { context, page } = await openHubOn();
    const texts = spanish;
    try {
      // A fresh data folder starts with the onboarding, in Spanish; a finished one is what this page needs.
      await page.evaluate(async () => {
        const bridge = window.__nuvraBridge!;
        const settings = (await bridge.invoke('get_settings', {})) as Record<string, unknown>;
        await bridge.invoke('set_settings', { settings: { ...settings, language_chosen: true, onboarding_completed: true } });
      });
      await page.reload();
      await page.click('nav [data-page="documents"]');
      await page.click(`[role="radio"]:text-is("${texts.documents.tabTemplates}")`);
      await page.waitForSelector(`text=${texts.templates.emptyState}`);

      await page.click(`button:has-text("${texts.templates.newTextTemplate}")`);
      await dialog(page).locator('[data-template-name]').fill('Welcome');
      await dialog(page).locator('[data-template-text]').fill('Hello {{first_name}} from {{city}}!\nSee you in {{city}}.');
      await dialog(page).locator(`button:text-is("${texts.templates.create}")`).click();
      await dialog(page).waitFor({ state: 'detached' });
      const card = page.locator('[data-template-card]');
      await card.waitFor();
      expect(await card.locator('[data-chip]').allTextContents()).toEqual(['first_name', 'city']);
      expect(await card.locator('[data-fields-count]').textContent()).toBe(texts.templates.fieldsCount(2));

      await card.locator(`button:text-is("${texts.templates.generate}")`).click();
      await dialog(page).locator('[data-field="first_name"]').fill('Ana');
      await dialog(page).locator('[data-field="city"]').fill('Lugo');
      await dialog(page).locator(`button:text-is("${texts.templates.generate}")`).click();
      const filled = dialog(page).locator('[data-filled-text]');
      await filled.waitFor();
      expect(await filled.evaluate((node) => (node as HTMLElement).innerText)).toBe('Hello Ana from Lugo!\nSee you in Lugo.');
      await dialog(page).locator(`button:not([data-step]):text-is("${texts.templates.done}")`).click();

      // The core kept the values: after a reload the page offers them.
      await page.reload();
      await page.click('nav [data-page="documents"]');
      await page.click(`[role="radio"]:text-is("${texts.documents.tabTemplates}")`);
      await card.locator(`button:text-is("${texts.templates.generate}")`).click();
      await dialog(page).locator(`button:text-is("${texts.templates.useLastValues}")`).click();
      expect(await dialog(page).locator('[data-field="city"]').inputValue()).toBe('Lugo');

      // The host's folder dialog is closed at once: no folder, no run.
      await dialog(page).locator(`button:text-is("${texts.templates.switchToBulk}")`).click();
      await dialog(page).locator('[data-row="0"] [data-cell="first_name"]').fill('Bo');
      await dialog(page).locator('[data-row="0"] [data-cell="city"]').fill('Vigo');
      await dialog(page).locator(`button:text-is("${texts.templates.bulkNext}")`).click();
      await dialog(page).locator(`button:text-is("${texts.templates.bulkChooseFolder}")`).click();
      await page.waitForTimeout(200);
      expect(await dialog(page).locator('[data-folder]').textContent()).toBe(texts.templates.bulkFolderNotChosen);
      await page.keyboard.press('Escape');

      await card.locator('[data-name]').click();
      await card.locator('input').fill('Greeting');
      await card.locator('input').press('Enter');
      await card.locator('[data-name]:has-text("Greeting")').waitFor();

      await card.hover();
      await card.getByRole('button', { name: texts.templates.remove, exact: true }).click();
      await card.locator(`[data-delete-box] button:text-is("${texts.templates.deleteForGood}")`).click();
      await card.waitFor({ state: 'detached' });
      await page.waitForSelector(`text=${texts.templates.emptyState}`);
    } finally {
      await context.close();
    }
  });
});
