// The dictionary page in a real browser: against the stand-in bridge, and against the program's real
// core through the test host.
import type { BrowserContext, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';

import type { DictionaryEntry } from '../src/bridge/types';
import { healthyAnswers, openHub, pageText, type HubOptions } from './support/hub';
import { enterHubOnCore, invokeCore } from './support/records_hub';
import { usePageSession, useSuiteTestHost } from './support/session';
import { callsNamed, callsUntil, scriptStandIn, takeStandInCalls } from './support/stand_in';

const session = usePageSession();

const ENTRIES: DictionaryEntry[] = [
  { correct: 'Carmen', mishears: ['car men', 'Carmin'], auto: false },
  { correct: 'Kubernetes', mishears: ['cooper net ease'], auto: true },
  { correct: 'Nuvra', mishears: [], auto: false },
];

const answering = (overrides: Record<string, unknown> = {}): HubOptions => ({
  script: { answers: healthyAnswers({ get_dictionary: ENTRIES, ...overrides }) },
});

// Opens the hub on the dictionary page with its list drawn, and forgets the calls made so far.
async function withDictionary(options: HubOptions, test: (page: Page) => Promise<void>): Promise<void> {
  const { context, page } = await openHub(session.browser, session.server, options);
  try {
    await page.click('nav [data-page="dictionary"]');
    await page.waitForSelector('[data-dictionary-rows], [data-list-empty]');
    await takeStandInCalls(page);
    await test(page);
  } finally {
    await context.close();
  }
}

const rowNames = (page: Page) => page.locator('[data-dictionary-row]').evaluateAll((rows) => rows.map((row) => row.getAttribute('data-dictionary-row')));
const emptyText = (page: Page) => page.locator('[data-list-empty]').textContent();
const editor = (page: Page) => page.locator('[data-list-editor]');

describe('the list and its search', () => {
  it('shows the entries in the core order, with the heard forms, the mark of the learned ones and "—"', async () => {
    await withDictionary(answering(), async (page) => {
      expect(await rowNames(page)).toEqual(['Carmen', 'Kubernetes', 'Nuvra']);
      const heard = page.locator('[data-dictionary-row] [data-field="mishears"]');
      expect(await heard.allTextContents()).toEqual(['car men, Carmin', 'cooper net ease', '—']);
      expect(await page.locator('[data-auto]').count()).toBe(1);
      expect(await page.getAttribute('[data-dictionary-row="Kubernetes"] [data-auto]', 'title')).toBe('Auto-learned');
      expect(await page.textContent('[data-list-page]')).toContain('Correct spelling');
    });
  });

  it('keeps a long list of heard forms on one line, cut with an ellipsis, and shows it whole in the editor', async () => {
    const mishears = Array.from({ length: 30 }, (_, index) => `heard form ${index}`);
    await withDictionary(answering({ get_dictionary: [{ correct: 'Kubernetes', mishears, auto: true }] }), async (page) => {
      const cell = page.locator('[data-dictionary-row="Kubernetes"] [data-field="mishears"]');
      const [scrollWidth, clientWidth, height, lineHeight, overflow] = await cell.evaluate((node) => {
        const style = getComputedStyle(node);
        return [node.scrollWidth, node.clientWidth, node.getBoundingClientRect().height, parseFloat(style.lineHeight) || 1.5 * parseFloat(style.fontSize), style.textOverflow];
      });
      expect(scrollWidth).toBeGreaterThan(clientWidth);
      expect(height).toBeLessThan(lineHeight * 1.5);
      expect(overflow).toBe('ellipsis');
      await cell.click();
      expect(await page.inputValue('[data-list-editor] [data-field="mishears"]')).toBe(mishears.join(', '));
    });
  });

  it('searches the spellings only, trimmed and in any case, and names a search that found nothing as typed', async () => {
    await withDictionary(answering(), async (page) => {
      const cases: [string, string[] | string][] = [
        ['   ', ['Carmen', 'Kubernetes', 'Nuvra']],
        [' CAR', ['Carmen']],
        ['net', ['Kubernetes']],
        // Found only among the heard forms: not shown.
        ['cooper', 'No words match “cooper”.'],
        ['  zz ', 'No words match “  zz ”.'],
      ];
      for (const [query, shown] of cases) {
        await page.fill('[data-list-search]', query);
        if (typeof shown === 'string') {
          expect(await emptyText(page), query).toBe(shown);
          expect(await page.locator('[data-dictionary-row]').count()).toBe(0);
        } else {
          expect(await rowNames(page), query).toEqual(shown);
        }
      }
      // Searching asks the core nothing.
      expect(await takeStandInCalls(page)).toEqual([]);
    });
  });

  it('shows the empty-dictionary message for an empty list and for a failed read', async () => {
    for (const options of [answering({ get_dictionary: [] }), { script: { answers: healthyAnswers(), rejections: { get_dictionary: 'locked' } } }]) {
      await withDictionary(options, async (page) => {
        expect(await emptyText(page)).toBe('No words yet. Add one, or Kovi will auto-learn the terms you correct.');
        await page.fill('[data-list-search]', 'x');
        expect(await emptyText(page)).toBe('No words yet. Add one, or Kovi will auto-learn the terms you correct.');
      });
    }
  });

  it('reveals a row\'s remove button under the pointer, and removes at once without a confirmation', async () => {
    await withDictionary(answering(), async (page) => {
      const remove = page.locator('[data-dictionary-row="Kubernetes"] [data-remove]');
      const opacity = () => remove.evaluate((node) => getComputedStyle(node).opacity);
      expect(await opacity()).toBe('0');
      await page.hover('[data-dictionary-row="Kubernetes"]');
      await expect.poll(opacity).toBe('1');
      expect(await remove.getAttribute('title')).toBe('Remove');

      await scriptStandIn(page, { answers: healthyAnswers({ get_dictionary: [ENTRIES[0], ENTRIES[2]] }) });
      await remove.click();
      const calls = await callsUntil(page, 'get_dictionary');
      expect(callsNamed(calls, 'remove_dictionary_entry').map((call) => call.args)).toEqual([{ correct: 'Kubernetes' }]);
      await expect.poll(() => rowNames(page)).toEqual(['Carmen', 'Nuvra']);
      // The remove button never opened the editor.
      expect(await editor(page).count()).toBe(0);
    });
  });
});

describe('the editor', () => {
  it('adds an entry with the heard forms parsed, closes and reloads; a blank spelling saves nothing', async () => {
    await withDictionary(answering(), async (page) => {
      await page.click('text=Add entry');
      expect(await editor(page).locator('text=Add entry').count()).toBeGreaterThan(0);
      // The spelling field has the focus as the card opens.
      expect(await page.evaluate(() => document.activeElement?.getAttribute('data-field'))).toBe('correct');

      await page.fill('[data-list-editor] [data-field="correct"]', ' \t ');
      await page.fill('[data-list-editor] [data-field="mishears"]', 'car men');
      await page.press('[data-list-editor] [data-field="mishears"]', 'Enter');
      await page.click('[data-list-editor] button:has-text("Add entry")');
      await page.waitForTimeout(150);
      expect(await takeStandInCalls(page)).toEqual([]);
      expect(await editor(page).count()).toBe(1);

      await page.fill('[data-list-editor] [data-field="correct"]', '  Ximena ');
      await page.fill('[data-list-editor] [data-field="mishears"]', ', he mena,,  Jimena , he mena,');
      await page.press('[data-list-editor] [data-field="correct"]', 'Enter');
      const calls = await callsUntil(page, 'get_dictionary');
      expect(callsNamed(calls, 'add_dictionary_entry').map((call) => call.args)).toEqual([
        { correct: 'Ximena', mishears: ['he mena', 'Jimena', 'he mena'] },
      ]);
      await editor(page).waitFor({ state: 'detached' });
    });
  });

  it('edits an entry by the spelling it was loaded with, learned entries alike', async () => {
    await withDictionary(answering(), async (page) => {
      await page.click('[data-dictionary-row="Kubernetes"] [data-field="correct"]');
      expect(await editor(page).locator('text=Edit entry').count()).toBe(1);
      expect(await page.inputValue('[data-list-editor] [data-field="correct"]')).toBe('Kubernetes');
      expect(await page.inputValue('[data-list-editor] [data-field="mishears"]')).toBe('cooper net ease');
      await page.fill('[data-list-editor] [data-field="correct"]', 'K8s ');
      await page.fill('[data-list-editor] [data-field="mishears"]', '');
      await page.click('text=Save changes');
      const calls = await callsUntil(page, 'get_dictionary');
      expect(callsNamed(calls, 'update_dictionary_entry').map((call) => call.args)).toEqual([
        { oldCorrect: 'Kubernetes', newCorrect: 'K8s', mishears: [] },
      ]);
      await editor(page).waitFor({ state: 'detached' });
    });
  });

  it('keeps typed text for the entry already open and drops it for another; the add button toggles', async () => {
    await withDictionary(answering(), async (page) => {
      const spelling = () => page.inputValue('[data-list-editor] [data-field="correct"]');
      await page.click('[data-dictionary-row="Carmen"] [data-field="mishears"]');
      await page.fill('[data-list-editor] [data-field="correct"]', 'Carmen typed');
      await page.click('[data-dictionary-row="Carmen"] [data-field="correct"]');
      expect(await spelling()).toBe('Carmen typed');
      await page.click('[data-dictionary-row="Nuvra"] [data-field="correct"]');
      expect(await spelling()).toBe('Nuvra');
      // Editing → adding, with an empty card; adding → closed.
      await page.click('button:has-text("Add entry")');
      expect(await spelling()).toBe('');
      expect(await editor(page).locator('text=Add entry').count()).toBeGreaterThan(0);
      await page.click('button:has-text("Add entry") >> nth=0');
      expect(await editor(page).count()).toBe(0);
      // Cancel closes without a word to the core.
      await page.click('[data-dictionary-row="Nuvra"] [data-field="correct"]');
      await page.click('text=Cancel');
      expect(await editor(page).count()).toBe(0);
      expect(await takeStandInCalls(page)).toEqual([]);
    });
  });

  it('closes after a failed write as after a success, with no error shown', async () => {
    await withDictionary(
      { script: { answers: healthyAnswers({ get_dictionary: ENTRIES }), rejections: { add_dictionary_entry: 'store locked' } } },
      async (page) => {
        await page.click('text=Add entry');
        await page.fill('[data-list-editor] [data-field="correct"]', 'Ximena');
        await page.press('[data-list-editor] [data-field="correct"]', 'Enter');
        await callsUntil(page, 'get_dictionary');
        await editor(page).waitFor({ state: 'detached' });
        expect(await rowNames(page)).toEqual(['Carmen', 'Kubernetes', 'Nuvra']);
        expect(await pageText(page)).not.toContain('locked');
      },
    );
  });

  it('removing the entry being edited closes its card', async () => {
    await withDictionary(answering(), async (page) => {
      await page.click('[data-dictionary-row="Nuvra"] [data-field="correct"]');
      await page.hover('[data-dictionary-row="Nuvra"]');
      await page.click('[data-dictionary-row="Nuvra"] [data-remove]');
      await callsUntil(page, 'get_dictionary');
      expect(await editor(page).count()).toBe(0);
    });
  });
});

describe('the command tip and the languages', () => {
  it('remembers the collapsed tip and opens the Commands page from it', async () => {
    await withDictionary(answering(), async (page) => {
      await page.click('[aria-expanded="true"]');
      expect(await page.evaluate(() => localStorage.getItem('nuvra:banner-collapsed:dictionary-voice-tip'))).toBe('1');
      await page.click('[aria-expanded="false"]');
      await page.click('text=View all commands');
      await expect.poll(() => page.locator('h1').textContent()).toBe('Commands');
    });
  });

  it('writes the example sentences whole in the colour of the quoted example words', async () => {
    await withDictionary(answering(), async (page) => {
      const colour = (text: string) => page.getByText(text, { exact: true }).evaluate((node) => getComputedStyle(node).color);
      const bright = await colour('“car men”');
      expect(bright).not.toBe(await colour('Teach Kovi that “car men” means “Carmen.”'));
      for (const line of ['You say: “Let\'s invite car men to lunch.”', 'Kovi writes: “Let\'s invite Carmen to lunch.”']) {
        expect(await colour(line), line).toBe(bright);
      }
    });
  });

  it('shows every text in both languages', async () => {
    const expected = {
      english: ['Dictionary', 'Add a mishear', 'Kovi, dictionary.', 'Teach Kovi that', 'To read full details:', 'KOVI MAY HEAR', 'Edit entry'],
      spanish: ['Diccionario', 'Añadir una palabra mal entendida', 'Enséñale a Kovi que cuando dices', 'Para más detalles:', 'LO QUE KOVI PUEDE OÍR', 'Editar entrada', 'Ortografía correcta'],
    };
    for (const language of ['english', 'spanish'] as const) {
      await withDictionary(answering({ get_language: language }), async (page) => {
        await page.click('[data-dictionary-row="Carmen"] [data-field="correct"]');
        const text = await pageText(page);
        for (const piece of expected[language]) expect(text, language).toContain(piece);
        expect(text).not.toMatch(/undefined|\[object|\b[a-z]+[A-Z][a-zA-Z]*\b/);
        await page.fill('[data-list-search]', 'zz');
        expect(await emptyText(page)).toBe(language === 'english' ? 'No words match “zz”.' : 'Ninguna palabra coincide con “zz”.');
      });
    }
  });
});

describe('against the real core', () => {
  const core = useSuiteTestHost();
  let context: BrowserContext;
  let page: Page;

  beforeAll(async () => {
    ({ context, page } = await enterHubOnCore(session.browser, session.server, core.host, { page: 'dictionary', viewport: { width: 920, height: 617 } }));
    await page.waitForSelector('[data-list-empty]');
  });

  afterAll(async () => {
    await context?.close();
  });

  it('adds, edits and removes entries in the store', async () => {
    const add = page.locator('[data-list-page] > div').first().locator('button');
    await add.click();
    await page.fill('[data-list-editor] [data-field="correct"]', ' Ximena ');
    await page.fill('[data-list-editor] [data-field="mishears"]', 'he mena, , Jimena,');
    await page.press('[data-list-editor] [data-field="correct"]', 'Enter');
    await page.waitForSelector('[data-dictionary-row="Ximena"]');
    expect(await invokeCore(page, 'get_dictionary')).toEqual([{ correct: 'Ximena', mishears: ['he mena', 'Jimena'], auto: false }]);

    await page.click('[data-dictionary-row="Ximena"] [data-field="correct"]');
    await page.fill('[data-list-editor] [data-field="correct"]', 'Jimena');
    await page.fill('[data-list-editor] [data-field="mishears"]', 'he mena');
    await page.press('[data-list-editor] [data-field="mishears"]', 'Enter');
    await page.waitForSelector('[data-dictionary-row="Jimena"]');
    expect(await invokeCore(page, 'get_dictionary')).toEqual([{ correct: 'Jimena', mishears: ['he mena'], auto: false }]);

    await page.hover('[data-dictionary-row="Jimena"]');
    await page.click('[data-dictionary-row="Jimena"] [data-remove]');
    await page.waitForSelector('[data-list-empty]');
    expect(await invokeCore(page, 'get_dictionary')).toEqual([]);
  });
});
