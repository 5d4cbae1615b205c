// The Commands page in a real browser against the stand-in bridge.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';

import { healthyAnswers, openHub, pageText, type HubOptions } from './support/hub';
import { usePageSession } from './support/session';

const session = usePageSession();

async function withCommands(options: HubOptions, test: (page: Page) => Promise<void>): Promise<void> {
  const { context, page } = await openHub(session.browser, session.server, options);
  try {
    await page.click('nav [data-page="commands"]');
    await page.waitForSelector('[data-section="everyday"]');
    await test(page);
  } finally {
    await context.close();
  }
}

const inLanguage = (language: 'english' | 'spanish', platform = 'windows', localStorage?: Record<string, string>): HubOptions => ({
  script: { answers: healthyAnswers({ get_language: language, platform }) },
  ...(localStorage ? { localStorage } : {}),
});

const search = (page: Page) => page.locator('input[type="text"]');
const typedFilter = (page: Page) => page.locator('button[aria-pressed]');
const sectionIds = (page: Page) => page.locator('[data-section]').evaluateAll((nodes) => nodes.map((node) => node.getAttribute('data-section')));
const rowCount = (page: Page) => page.locator('[data-command]').count();
const badgeCounts = (page: Page) => page.locator('[data-count]').evaluateAll((nodes) => nodes.map((node) => Number(node.textContent)));
const COLLAPSED_EVERYDAY = 'nuvra:banner-collapsed:commands-section-everyday';

describe('catalogue on screen', () => {
  it.each([
    ['english', 'Commands', 'Everyday', 'Typed commands', '“Kovi, enter”', 'Presses Enter after your dictation.'],
    ['spanish', 'Comandos', 'Cotidianos', 'Comandos escritos', '“Kovi, intro”', 'Presiona Intro después de tu dictado.'],
  ] as const)('%s: every section and command with its texts, and no missing text', async (language, title, first, filter, trigger, purpose) => {
    await withCommands(inLanguage(language), async (page) => {
      expect(await page.locator('h1').textContent()).toBe(title);
      expect(await sectionIds(page)).toHaveLength(11);
      expect(await rowCount(page)).toBe(35);
      expect(await badgeCounts(page)).toEqual([9, 5, 4, 2, 2, 1, 3, 3, 2, 2, 2]);
      expect(await page.locator('[data-section="everyday"] button').first().textContent()).toContain(first);
      expect(await typedFilter(page).textContent()).toBe(filter);
      const firstRow = page.locator('[data-command]').first();
      expect(await firstRow.locator('[data-trigger]').textContent()).toBe(trigger);
      expect(await firstRow.textContent()).toContain(purpose);
      const text = await pageText(page);
      for (const missing of ['undefined', 'null', '[object', 'NaN']) expect(text).not.toContain(missing);
      // Windows key names throughout, the How It Works steps included.
      for (const mac of ['Right Option', 'Opción derecha', 'Cmd + Z', 'Presses Return', 'Fn by default', 'Fn por defecto']) {
        expect(text).not.toContain(mac);
      }
      expect(await page.locator('[data-how-it-works]').isVisible()).toBe(true);
      expect(await page.locator('[data-cloud-card]').isVisible()).toBe(true);
    });
  });

  it.each([
    ['english', 'Also typed', 'Typed only', 'Use a saved snippet', 'Verbatim — no model, no rewriting', 'Composed by a model', 'Options', 'Fast · Optimal', 'reply'],
    ['spanish', 'También escrito', 'Solo escrito', 'Usar un fragmento guardado', 'Literal — sin modelo ni reescritura', 'Redactado por un modelo', 'Opciones', 'Rápida · Óptima', 'responde'],
  ] as const)('%s: badges, group headings and options where the catalogue puts them', async (language, also, only, snippet, verbatim, composed, options, tiers, reply) => {
    await withCommands(inLanguage(language), async (page) => {
      const badges = await page.locator('[data-badge]').allTextContents();
      expect(badges.filter((badge) => badge === also)).toHaveLength(23);
      expect(badges.filter((badge) => badge === only)).toHaveLength(1);
      expect(await page.locator('[data-command^="["] [data-badge]').allTextContents()).toEqual([only]);
      // A heading where the label changes, again at the top of the next section.
      expect(await page.locator('[data-group-heading]').allTextContents()).toEqual([snippet, verbatim, composed, verbatim]);
      expect(await page.locator('[data-options]').allTextContents()).toEqual([options + tiers, options + tiers]);

      // Narrowed to one grouped command, its heading still leads the card, with no line above it.
      await search(page).fill(reply);
      const mail = page.locator('[data-section="mail"] [data-group-heading]');
      expect(await mail.allTextContents()).toEqual([composed]);
      expect(await mail.evaluate((node) => [node.previousElementSibling, getComputedStyle(node).borderTopStyle])).toEqual([null, 'none']);
    });
  });

  it('shows the Mac wording until the platform is Windows', async () => {
    await withCommands(inLanguage('english', 'macos'), async (page) => {
      const text = await pageText(page);
      expect(text).toContain('Presses Return after your dictation.');
      expect(text).toContain('macOS shows');
    });
  });

  it('marks a search in the trigger and purpose, and nothing when only another field matched', async () => {
    await withCommands(inLanguage('english'), async (page) => {
      await search(page).fill('OPEN ');
      expect(await page.locator('[data-command="kovi open [app]"] mark').allTextContents()).toEqual(['open', 'Open']);
      await search(page).fill('ecuador');
      expect(await rowCount(page)).toBe(2);
      expect(await page.locator('mark').count()).toBe(0);
      // The stored trigger finds the command although it shows as "Kovi, enter".
      await search(page).fill('kovi enter');
      expect(await page.locator('[data-command]').evaluateAll((nodes) => nodes.map((node) => node.getAttribute('data-command')))).toEqual(['kovi enter']);
    });
  });
});

describe('narrowing', () => {
  it.each(['english', 'spanish'] as const)('%s: the typed filter alone leaves 24 commands in 9 sections', async (language) => {
    await withCommands(inLanguage(language), async (page) => {
      await typedFilter(page).click();
      expect(await typedFilter(page).getAttribute('aria-pressed')).toBe('true');
      expect(await sectionIds(page)).toEqual([
        'everyday', 'history-tags', 'tasks-reminders', 'notes', 'documents', 'recordings', 'dictionary-snippets', 'mail', 'whatsapp',
      ]);
      expect(await rowCount(page)).toBe(24);
      expect(await badgeCounts(page)).toEqual([5, 4, 4, 2, 2, 1, 1, 3, 2]);
      expect(await page.locator('[data-how-it-works]').count()).toBe(0);
      expect(await page.locator('[data-cloud-card]').isVisible()).toBe(true);
      await typedFilter(page).click();
      expect(await rowCount(page)).toBe(35);
      expect(await page.locator('[data-how-it-works]').count()).toBe(1);
    });
  });

  it('treats blanks as no search', async () => {
    await withCommands(inLanguage('english'), async (page) => {
      await search(page).fill('   ');
      expect(await rowCount(page)).toBe(35);
      expect(await page.locator('[data-how-it-works]').count()).toBe(1);
      expect(await page.locator('[data-section="everyday"] button').count()).toBe(1);
    });
  });

  it('Escape and the clear button empty the search only; the empty state clears the typed filter too', async () => {
    await withCommands(inLanguage('english'), async (page) => {
      await typedFilter(page).click();
      await search(page).fill('zzz');
      expect(await page.locator('[data-empty]').textContent()).toContain('No commands found for “zzz”');
      await search(page).press('Escape');
      expect(await search(page).inputValue()).toBe('');
      expect(await typedFilter(page).getAttribute('aria-pressed')).toBe('true');

      await search(page).fill('zzz');
      await page.click('button[title="Clear search"]');
      expect(await search(page).inputValue()).toBe('');
      expect(await page.locator('button[title="Clear search"]').count()).toBe(0);
      expect(await typedFilter(page).getAttribute('aria-pressed')).toBe('true');
      expect(await rowCount(page)).toBe(24);

      await search(page).fill('  zzz ');
      // The message quotes the search exactly as typed.
      expect(await page.locator('[data-empty]').textContent()).toContain('No commands found for “  zzz ”');
      await page.locator('[data-empty] button').click();
      expect(await search(page).inputValue()).toBe('');
      expect(await typedFilter(page).getAttribute('aria-pressed')).toBe('false');
      expect(await rowCount(page)).toBe(35);
    });
  });

  it.each([
    ['english', 'cloud'],
    ['spanish', 'Nube'],
  ] as const)('%s: a search for %s finds no command but keeps the cloud card, which opens the cloud page', async (language, query) => {
    await withCommands(inLanguage(language), async (page) => {
      await search(page).fill('task');
      expect(await page.locator('[data-cloud-card]').count()).toBe(0);
      await search(page).fill(query);
      expect(await rowCount(page)).toBe(0);
      expect(await page.locator('[data-empty]').isVisible()).toBe(true);
      await page.click('[data-cloud-card]');
      await expect.poll(() => page.locator('nav [aria-current="page"]').getAttribute('data-page')).toBe('cloud');
    });
  });
});

describe('collapsing', () => {
  it('remembers a collapsed section across visits and opens it while a filter is on', async () => {
    await withCommands(inLanguage('english'), async (page) => {
      const header = page.locator('[data-section="everyday"] button');
      const firstRow = page.locator('[data-command="kovi enter"]');
      expect(await header.getAttribute('title')).toBe('Collapse');
      await header.click();
      expect(await page.evaluate((key) => localStorage.getItem(key), COLLAPSED_EVERYDAY)).toBe('1');
      expect(await header.getAttribute('title')).toBe('Expand');
      await expect.poll(() => firstRow.isVisible()).toBe(false);

      // A filter opens it without a toggle and without touching the remembered flag.
      await typedFilter(page).click();
      expect(await page.locator('[data-section="everyday"] button').count()).toBe(0);
      await expect.poll(() => page.locator('[data-command="kovi open [app]"]').isVisible()).toBe(true);
      expect(await page.evaluate((key) => localStorage.getItem(key), COLLAPSED_EVERYDAY)).toBe('1');

      // Coming back starts unfiltered, with the section still collapsed.
      await page.click('nav [data-page="home"]');
      await page.click('nav [data-page="commands"]');
      expect(await typedFilter(page).getAttribute('aria-pressed')).toBe('false');
      expect(await firstRow.isVisible()).toBe(false);
      await header.click();
      await expect.poll(() => firstRow.isVisible()).toBe(true);
      expect(await page.evaluate((key) => localStorage.getItem(key), COLLAPSED_EVERYDAY)).toBeNull();
    });
  });

  it('starts with the How It Works panel collapsed when it was collapsed before', async () => {
    await withCommands(inLanguage('spanish', 'windows', { 'nuvra:banner-collapsed:commands-how-it-works': '1' }), async (page) => {
      const panel = page.locator('[data-how-it-works]');
      expect(await panel.locator('button').getAttribute('aria-expanded')).toBe('false');
      expect(await panel.getByText('Dicta', { exact: true }).isVisible()).toBe(false);
      await panel.locator('button').click();
      await expect.poll(() => panel.getByText('Dicta', { exact: true }).isVisible()).toBe(true);
    });
  });
});
