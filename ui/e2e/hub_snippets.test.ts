// The snippets page in a real browser: against the stand-in bridge, and against the program's real
// core through the test host.
import type { BrowserContext, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';

import type { SnippetEntry } from '../src/bridge/types';
import { healthyAnswers, openHub, pageText, type HubOptions } from './support/hub';
import { enterHubOnCore, invokeCore } from './support/records_hub';
import { usePageSession, useSuiteTestHost } from './support/session';
import { callsNamed, callsUntil, scriptStandIn, takeStandInCalls } from './support/stand_in';

const session = usePageSession();

const WEEKLY: SnippetEntry = { trigger: 'weekly', expansion: 'Hi team,\n\nline 3\nline 4\nline 5\nline 6 hidden\nline 7 hidden' };
const SNIPPETS: SnippetEntry[] = [
  { trigger: "Nuvra's email", expansion: 'hello@example.com' },
  WEEKLY,
  { trigger: 'addr', expansion: 'Calle Mayor 1\nMADRID' },
];

const answering = (overrides: Record<string, unknown> = {}): HubOptions => ({
  script: { answers: healthyAnswers({ get_snippets: SNIPPETS, ...overrides }) },
});

// Opens the hub on the snippets page with its list drawn, and forgets the calls made so far.
async function withSnippets(options: HubOptions, test: (page: Page) => Promise<void>): Promise<void> {
  const { context, page } = await openHub(session.browser, session.server, options);
  try {
    await page.click('nav [data-page="snippets"]');
    await page.waitForSelector('[data-snippet-cards], [data-list-empty]');
    await takeStandInCalls(page);
    await test(page);
  } finally {
    await context.close();
  }
}

const cardNames = (page: Page) => page.locator('[data-snippet-card]').evaluateAll((cards) => cards.map((card) => card.getAttribute('data-snippet-card')));
const emptyText = (page: Page) => page.locator('[data-list-empty]').textContent();
const editor = (page: Page) => page.locator('[data-list-editor]');
const card = (page: Page, trigger: string) => page.locator(`[data-snippet-card="${trigger}"]`);
const TRIGGER = '[data-list-editor] [data-field="trigger"]';
const EXPANSION = '[data-list-editor] [data-field="expansion"]';

describe('the cards and their search', () => {
  it('shows each snippet in the core order, its trigger quoted and its expansion clamped to five lines', async () => {
    await withSnippets(answering(), async (page) => {
      expect(await cardNames(page)).toEqual(["Nuvra's email", 'weekly', 'addr']);
      expect(await card(page, 'addr').locator('[data-field="trigger"]').textContent()).toBe('"addr"');
      const expansion = card(page, 'weekly').locator('[data-field="expansion"]');
      // The line breaks are kept, the blank line among them; lines past the fifth are cut off.
      expect(await expansion.evaluate((node) => (node as HTMLElement).innerText)).toBe(WEEKLY.expansion);
      const [clientHeight, scrollHeight, lineHeight] = await expansion.evaluate((node) => [
        node.clientHeight,
        node.scrollHeight,
        parseFloat(getComputedStyle(node).lineHeight),
      ]);
      expect(scrollHeight).toBeGreaterThan(clientHeight);
      expect(Math.round(clientHeight / lineHeight)).toBe(5);
      expect(await card(page, 'weekly').getAttribute('aria-label')).toBe('Edit');
    });
  });

  it('spreads a few cards over the columns instead of stacking them in the first one', async () => {
    for (const count of [2, 3]) {
      // Wide enough for three columns of at least 260 px.
      const options = { ...answering({ get_snippets: SNIPPETS.slice(0, count) }), viewport: { width: 1300, height: 900 } };
      await withSnippets(options, async (page) => {
        const lefts = await page.locator('[data-snippet-card]').evaluateAll((cards) => cards.map((node) => Math.round(node.getBoundingClientRect().left)));
        expect(new Set(lefts).size, `${count} cards`).toBe(count);
      });
    }
  });

  it('searches the triggers and the expansions, trimmed and in any case', async () => {
    await withSnippets(answering(), async (page) => {
      const cases: [string, string[] | string][] = [
        [' \t ', ["Nuvra's email", 'addr', 'weekly'].sort()],
        ['EMAIL', ["Nuvra's email"]],
        // Only inside an expansion.
        ['  madrid', ['addr']],
        ['hidden', ['weekly']],
        ['  nothing ', 'No snippets match "  nothing ".'],
      ];
      for (const [query, shown] of cases) {
        await page.fill('[data-list-search]', query);
        if (typeof shown === 'string') {
          expect(await emptyText(page), query).toBe(shown);
          expect(await page.locator('[data-snippet-card]').count()).toBe(0);
        } else {
          expect((await cardNames(page)).sort(), query).toEqual(shown.sort());
        }
      }
      expect(await takeStandInCalls(page)).toEqual([]);
    });
  });

  it('shows the no-snippets message for an empty list and for a failed read', async () => {
    for (const options of [answering({ get_snippets: [] }), { script: { answers: healthyAnswers(), rejections: { get_snippets: 'locked' } } }]) {
      await withSnippets(options, async (page) => {
        expect(await emptyText(page)).toBe('No snippets yet. Add one to get started.');
      });
    }
  });

  it('deletes a card in two steps, and the delete control never opens the editor', async () => {
    await withSnippets(answering(), async (page) => {
      const control = card(page, 'addr').locator('[data-remove]');
      const opacity = () => control.evaluate((node) => getComputedStyle(node).opacity);
      expect(await opacity()).toBe('0');
      await card(page, 'addr').hover();
      await expect.poll(opacity).toBe('1');
      await control.locator('button').click();
      await control.locator('text=Cancel').click();
      await control.locator('button').click();
      await scriptStandIn(page, { answers: healthyAnswers({ get_snippets: SNIPPETS.slice(0, 2) }) });
      // Enter on the armed button acts on the button, not on the card.
      await control.locator('text=Delete it').focus();
      await page.keyboard.press('Enter');
      const calls = await callsUntil(page, 'get_snippets');
      expect(callsNamed(calls, 'remove_snippet').map((call) => call.args)).toEqual([{ trigger: 'addr' }]);
      await expect.poll(() => cardNames(page)).toEqual(["Nuvra's email", 'weekly']);
      expect(await editor(page).count()).toBe(0);
    });
  });
});

describe('the editor', () => {
  it('adds a snippet: Enter in the expansion is a new line, Ctrl+Enter saves, the ends are trimmed', async () => {
    await withSnippets(answering(), async (page) => {
      await page.click('button:has-text("Add snippet")');
      expect(await editor(page).locator('text=Add a snippet').count()).toBe(1);
      expect(await page.evaluate(() => document.activeElement?.getAttribute('data-field'))).toBe('trigger');
      expect(await editor(page).textContent()).toContain('Ctrl+Enter to save');

      await page.keyboard.type('  my sig ');
      await page.click(EXPANSION);
      await page.keyboard.press('Enter');
      await page.keyboard.type('Best,');
      await page.keyboard.press('Enter');
      await page.keyboard.press('Enter');
      await page.keyboard.type('Ana');
      await page.keyboard.press('Enter');
      await page.waitForTimeout(100);
      expect(await takeStandInCalls(page)).toEqual([]);
      expect(await page.inputValue(EXPANSION)).toBe('\nBest,\n\nAna\n');

      await page.keyboard.press('Control+Enter');
      const calls = await callsUntil(page, 'get_snippets');
      expect(callsNamed(calls, 'add_snippet').map((call) => call.args)).toEqual([{ trigger: 'my sig', expansion: 'Best,\n\nAna' }]);
      await editor(page).waitFor({ state: 'detached' });
    });
  });

  it('saves nothing while either field is blank, and keeps the editor open', async () => {
    await withSnippets(answering(), async (page) => {
      await page.click('button:has-text("Add snippet")');
      for (const [trigger, expansion] of [['sig', ' \n \n'], [' \n', 'Ana'], ['', '']] as const) {
        await page.fill(TRIGGER, trigger);
        await page.fill(EXPANSION, expansion);
        await page.press(TRIGGER, 'Enter');
        await page.press(EXPANSION, 'Control+Enter');
        await editor(page).locator('button:has-text("Add snippet")').click();
      }
      await page.waitForTimeout(150);
      expect(await takeStandInCalls(page)).toEqual([]);
      expect(await editor(page).count()).toBe(1);
    });
  });

  it('edits a snippet by the trigger it was loaded with; Enter in the trigger saves', async () => {
    await withSnippets(answering(), async (page) => {
      await card(page, 'weekly').focus();
      await page.keyboard.press('Space');
      expect(await editor(page).locator('text=Edit snippet').count()).toBe(1);
      expect(await page.inputValue(TRIGGER)).toBe('weekly');
      expect(await page.inputValue(EXPANSION)).toBe(WEEKLY.expansion);
      await page.fill(TRIGGER, 'weekly update');
      await page.press(TRIGGER, 'Enter');
      const calls = await callsUntil(page, 'get_snippets');
      expect(callsNamed(calls, 'update_snippet').map((call) => call.args)).toEqual([
        { oldTrigger: 'weekly', newTrigger: 'weekly update', expansion: WEEKLY.expansion.trim() },
      ]);
      await editor(page).waitFor({ state: 'detached' });
    });
  });

  it('keeps typed text for the snippet already open, drops it for another; the add button toggles', async () => {
    await withSnippets(answering(), async (page) => {
      await card(page, 'addr').click();
      await page.fill(EXPANSION, 'typed');
      await card(page, 'addr').click();
      expect(await page.inputValue(EXPANSION)).toBe('typed');
      await card(page, 'weekly').press('Enter');
      expect(await page.inputValue(TRIGGER)).toBe('weekly');
      await page.click('button:has-text("Add snippet") >> nth=0');
      expect(await page.inputValue(TRIGGER)).toBe('');
      await page.click('button:has-text("Add snippet") >> nth=0');
      expect(await editor(page).count()).toBe(0);
      await card(page, 'addr').click();
      await page.click('[data-list-editor] >> text=Cancel');
      expect(await editor(page).count()).toBe(0);
      expect(await takeStandInCalls(page)).toEqual([]);
    });
  });

  it('closes after a failed write as after a success, with no error shown', async () => {
    await withSnippets(
      { script: { answers: healthyAnswers({ get_snippets: SNIPPETS }), rejections: { update_snippet: 'store locked' } } },
      async (page) => {
        await card(page, 'addr').click();
        await page.press(EXPANSION, 'Control+Enter');
        await callsUntil(page, 'get_snippets');
        await editor(page).waitFor({ state: 'detached' });
        expect(await pageText(page)).not.toContain('locked');
      },
    );
  });
});

describe('the command tip and the languages', () => {
  it('switches between the voice and typed texts, remembers the choice, and opens the Commands page', async () => {
    await withSnippets(answering(), async (page) => {
      expect(await pageText(page)).toContain('Kovi, snippet.');
      await page.click('[role="radio"]:has-text("Typed")');
      expect(await page.evaluate(() => localStorage.getItem('nuvra:command-mode'))).toBe('typed');
      const typed = await pageText(page);
      // The key names as Windows has them.
      expect(typed).toContain('Try: Right Ctrl → type your trigger phrase → Right Ctrl to paste it.');
      expect(typed).not.toContain('Kovi, snippet.');
      await page.click('[aria-expanded="true"]');
      expect(await page.evaluate(() => localStorage.getItem('nuvra:banner-collapsed:snippets-voice-tip'))).toBe('1');
      await page.click('[aria-expanded="false"]');
      await page.click('text=View all commands');
      await expect.poll(() => page.locator('h1').textContent()).toBe('Commands');
    });
  });

  it('shows every text in both languages', async () => {
    const expected = {
      english: ['Snippets', 'EXAMPLE', 'Trigger phrase', 'TIP', 'instead of', 'Edit snippet', 'Expansion', 'Ctrl+Enter to save'],
      spanish: ['Fragmentos', 'EJEMPLO', 'Frase disparadora', 'CONSEJO', 'en lugar de', 'Editar fragmento', 'Expansión', 'Ctrl+Intro para guardar'],
    };
    const byMode = {
      english: { voice: 'Save a snippet', typed: 'Use a saved snippet' },
      spanish: { voice: 'Guardar un fragmento', typed: 'Usar un fragmento guardado' },
    };
    for (const language of ['english', 'spanish'] as const) {
      for (const mode of ['voice', 'typed'] as const) {
        await withSnippets({ ...answering({ get_language: language }), localStorage: { 'nuvra:command-mode': mode } }, async (page) => {
          await card(page, 'addr').click();
          const text = await pageText(page);
          for (const piece of [...expected[language], byMode[language][mode]]) expect(text, `${language} ${mode}`).toContain(piece);
          expect(text).not.toMatch(/undefined|\[object|\b[a-z]+[A-Z][a-zA-Z]*\b/);
          await page.fill('[data-list-search]', 'zz');
          expect(await emptyText(page)).toBe(language === 'english' ? 'No snippets match "zz".' : 'Ningún fragmento coincide con “zz”.');
        });
      }
    }
  });
});

describe('against the real core', () => {
  const core = useSuiteTestHost();
  let context: BrowserContext;
  let page: Page;

  beforeAll(async () => {
    ({ context, page } = await enterHubOnCore(session.browser, session.server, core.host, { page: 'snippets', viewport: { width: 920, height: 617 } }));
    await page.waitForSelector('[data-list-empty]');
  });

  afterAll(async () => {
    await context?.close();
  });

  it('adds, edits and deletes snippets in the store, line breaks kept', async () => {
    await page.locator('[data-list-page] > div').first().locator('button').click();
    await page.fill(TRIGGER, ' my sig ');
    await page.fill(EXPANSION, '\n  Best,\n\nAna \n');
    await page.press(EXPANSION, 'Control+Enter');
    await card(page, 'my sig').waitFor();
    expect(await invokeCore(page, 'get_snippets')).toEqual([{ trigger: 'my sig', expansion: 'Best,\n\nAna' }]);

    await card(page, 'my sig').click();
    await page.fill(TRIGGER, 'signature');
    await page.press(TRIGGER, 'Enter');
    await card(page, 'signature').waitFor();
    expect(await invokeCore(page, 'get_snippets')).toEqual([{ trigger: 'signature', expansion: 'Best,\n\nAna' }]);

    await card(page, 'signature').hover();
    await card(page, 'signature').locator('[data-remove] button').click();
    await card(page, 'signature').locator('[data-remove] button').last().click();
    await page.waitForSelector('[data-list-empty]');
    expect(await invokeCore(page, 'get_snippets')).toEqual([]);
  });
});
