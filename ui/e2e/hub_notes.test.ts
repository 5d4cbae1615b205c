// The notes page in a real browser: the grid with its search and tag filter, and the editor's
// autosave, against the stand-in bridge and against the real core.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';

import type { Note } from '../src/bridge/types';
import { healthyAnswers, pageText } from './support/hub';
import { invokeCore, openRecordsHub, openRecordsHubOnCore } from './support/records_hub';
import { usePageSession, useSuiteTestHost } from './support/session';
import { callsUntil, scriptStandIn, takeStandInCalls, type StandInCall } from './support/stand_in';

const session = usePageSession();

const NOW_S = Date.UTC(2026, 2, 5, 9, 30) / 1000;

function note(id: number, fields: Partial<Note> = {}): Note {
  return { id, title: '', text: '', tag: null, created_ts: NOW_S, updated_ts: NOW_S - id, ...fields };
}

const SAVES = { update_note: true, set_note_title: true, set_note_tag: true };

async function withNotes(
  answers: Record<string, unknown>,
  test: (page: Page) => Promise<void>,
  language = 'english',
): Promise<void> {
  const script = { answers: healthyAnswers({ get_language: language, ...SAVES, ...answers }) };
  const { context, page } = await openRecordsHub(session.browser, session.server, script, { page: 'notes', fixedTime: new Date(NOW_S * 1000) });
  try {
    await page.waitForSelector('[data-new-note-card]');
    await takeStandInCalls(page);
    await test(page);
  } finally {
    await context.close();
  }
}

const named = (calls: StandInCall[], name: string) => calls.filter((call) => call.name === name).map((call) => call.args);
const cardIds = (page: Page) => page.locator('[data-note-card]').evaluateAll((nodes) => nodes.map((n) => Number(n.getAttribute('data-note-card'))));
const status = (page: Page) => page.locator('[data-save-status]').textContent();

// Opens the note with a click on its card and waits for the editor.
async function open(page: Page, id: number): Promise<void> {
  await page.click(`[data-note-card="${id}"] [role="button"]`);
  await page.waitForSelector(`[data-note-editor="${id}"]`);
  await page.waitForTimeout(50);
  await takeStandInCalls(page);
}

describe('the grid', () => {
  const notes = [
    note(1, { title: 'Budget', text: 'numbers\nand more', tag: 'work', updated_ts: NOW_S - 10 }),
    note(2, { text: 'only text', tag: 'home', updated_ts: NOW_S }),
    note(3, { title: 'Trip', tag: 'ideas', updated_ts: NOW_S - 5 }),
  ];

  it('shows the newest change first, with stand-in texts for a missing title or text', async () => {
    await withNotes({ get_notes: notes }, async (page) => {
      expect(await cardIds(page)).toEqual([2, 3, 1]);
      const second = page.locator('[data-note-card="2"]');
      expect(await second.textContent()).toContain('Untitled');
      expect(await page.locator('[data-note-card="3"]').textContent()).toContain('Empty note');
      expect(await page.locator('[data-note-card="1"]').textContent()).toContain('Mar 5');
      expect(await page.getAttribute('[data-note-card="1"] [role="button"]', 'aria-label')).toBe('Open note');
      expect(await page.getAttribute('[data-new-note-card]', 'aria-label')).toBe('Add new note');
    });
  });

  it('colours tags by their sorted place, shifting when a tag that sorts first comes', async () => {
    const chipColour = (page: Page, id: number) =>
      page.locator(`[data-note-card="${id}"] [data-tag-chip]`).evaluate((node) => (node as HTMLElement).style.color);
    await withNotes({ get_notes: notes }, async (page) => {
      expect([await chipColour(page, 2), await chipColour(page, 3), await chipColour(page, 1)]).toEqual([
        'var(--nuvra-tip-deep)', 'var(--nuvra-success-deep)', 'var(--nuvra-caution-deep)',
      ]);
    });
    await withNotes({ get_notes: [...notes, note(4, { tag: 'art' })] }, async (page) => {
      expect([await chipColour(page, 4), await chipColour(page, 2), await chipColour(page, 3), await chipColour(page, 1)]).toEqual([
        'var(--nuvra-tip-deep)', 'var(--nuvra-success-deep)', 'var(--nuvra-caution-deep)', 'var(--nuvra-danger-deep)',
      ]);
    });
  });

  it('searches titles and texts, filters by tag and says when nothing matches', async () => {
    await withNotes({ get_notes: notes }, async (page) => {
      await page.fill('input[type="search"]', 'BUDG');
      expect(await cardIds(page)).toEqual([1]);
      await page.fill('input[type="search"]', 'Nowhere ');
      expect(await cardIds(page)).toEqual([]);
      expect(await pageText(page)).toContain('No notes match “Nowhere ”.');
      await page.fill('input[type="search"]', '');
      await page.click('[data-filter-button]');
      await page.selectOption('[data-filter-panel] select', 'home');
      expect(await cardIds(page)).toEqual([2]);
      expect(await page.textContent('[data-filter-badge]')).toBe('1');
      await page.fill('input[type="search"]', 'budget');
      expect(await pageText(page)).toContain('No notes match “budget”.');
      await page.fill('input[type="search"]', '');
      await page.click('text=Clear filters');
      expect(await cardIds(page)).toEqual([2, 3, 1]);
      expect(await page.locator('[data-filter-badge]').count()).toBe(0);
      // The dashed card stays last whatever shows.
      expect(await page.locator('[data-notes-grid] > :last-child').getAttribute('data-new-note-card')).toBe('');
    });
  });

  it('deletes from a card after confirming, without opening it', async () => {
    await withNotes({ get_notes: notes }, async (page) => {
      await page.hover('[data-note-card="3"]');
      await page.click('[data-note-card="3"] button:has(svg) >> nth=1');
      await page.click('[data-note-card="3"] >> text=Delete it');
      expect(named(await callsUntil(page, 'remove_note'), 'remove_note')).toEqual([{ id: 3 }]);
      expect(await cardIds(page)).toEqual([2, 1]);
      expect(await page.locator('[data-note-editor]').count()).toBe(0);
    });
  });
});

describe('new notes and leaving the editor', () => {
  const fresh = note(7, { updated_ts: NOW_S + 1 });

  it('opens a new note; back without typing removes it, also with only a tag', async () => {
    for (const tag of ['', 'work']) {
      await withNotes({ get_notes: [fresh, note(1, { title: 'Kept' })], add_note: fresh }, async (page) => {
        await page.click('text=New note >> nth=0');
        await page.waitForSelector('[data-note-editor="7"]');
        expect(named(await takeStandInCalls(page), 'add_note')).toEqual([{ text: '' }]);
        // The text area has the caret.
        expect(await page.evaluate(() => document.activeElement?.tagName)).toBe('TEXTAREA');
        if (tag) await page.fill('[data-tag]', tag);
        await scriptStandIn(page, { answers: healthyAnswers({ ...SAVES, get_notes: [note(1, { title: 'Kept' })] }) });
        await page.click('[data-back]');
        const calls = await callsUntil(page, 'remove_note');
        expect(named(calls, 'remove_note')).toEqual([{ id: 7 }]);
        expect(await cardIds(page)).toEqual([1]);
      });
    }
  });

  it('keeps an empty new note when another page is chosen in the sidebar', async () => {
    await withNotes({ get_notes: [fresh], add_note: fresh }, async (page) => {
      await page.click('[data-new-note-card]');
      await page.waitForSelector('[data-note-editor="7"]');
      await page.click('nav [data-page="tasks"]');
      await page.waitForSelector('[data-open-tasks]');
      await page.waitForTimeout(100);
      expect(named(await takeStandInCalls(page), 'remove_note')).toEqual([]);
    });
  });

  it('sends what is unsaved at once when the sidebar switches page, within the pause', async () => {
    await withNotes({ get_notes: [note(1, { title: 'Old', text: 'Body', tag: 'work' })] }, async (page) => {
      await open(page, 1);
      await page.fill('[data-title]', 'New title ');
      await page.fill('textarea', 'Body and more');
      await page.fill('[data-tag]', ' home ');
      await page.click('nav [data-page="reminders"]');
      const calls = await callsUntil(page, 'set_note_tag');
      expect(named(calls, 'set_note_title')).toEqual([{ id: 1, title: 'New title ' }]);
      expect(named(calls, 'update_note')).toEqual([{ id: 1, text: 'Body and more' }]);
      expect(named(calls, 'set_note_tag')).toEqual([{ id: 1, tag: 'home' }]);
    });
  });

  it('saves on going back and loads the list again', async () => {
    await withNotes({ get_notes: [note(1, { title: 'Old' })] }, async (page) => {
      await open(page, 1);
      await page.fill('[data-tag]', '   ');
      await page.fill('[data-title]', 'Renamed');
      await page.click('[data-back]');
      const calls = await callsUntil(page, 'get_notes');
      expect(named(calls, 'set_note_title')).toEqual([{ id: 1, title: 'Renamed' }]);
      // A blank tag differs from the saved empty one as typed, and goes out as no tag.
      expect(named(calls, 'set_note_tag')).toEqual([{ id: 1, tag: null }]);
      expect(named(calls, 'remove_note')).toEqual([]);
      await page.waitForSelector('[data-note-card="1"]');
    });
  });
});

describe('autosave', () => {
  it('waits for a pause in typing, shows "Saving…" meanwhile and "Saved" once the core took it', async () => {
    await withNotes({ get_notes: [note(1, { text: 'Start' })] }, async (page) => {
      await open(page, 1);
      expect(await status(page)).toBe('Saved');
      await page.locator('textarea').press('End');
      for (const key of ' and more'.split('')) {
        await page.keyboard.type(key);
        await page.waitForTimeout(150);
      }
      expect(await status(page)).toBe('Saving…');
      expect(named(await takeStandInCalls(page), 'update_note')).toEqual([]);
      const calls = await callsUntil(page, 'update_note');
      expect(named(calls, 'update_note')).toEqual([{ id: 1, text: 'Start and more' }]);
      await expect.poll(() => status(page)).toBe('Saved');
      expect(await page.textContent('[data-word-count]')).toBe('3 words');
    });
  });

  it('returns to "Saved" without sending when the saved text is typed again', async () => {
    await withNotes({ get_notes: [note(1, { text: 'Same' })] }, async (page) => {
      await open(page, 1);
      await page.locator('textarea').press('End');
      await page.keyboard.type('x');
      expect(await status(page)).toBe('Saving…');
      await page.keyboard.press('Backspace');
      expect(await status(page)).toBe('Saved');
      await page.waitForTimeout(1000);
      expect(named(await takeStandInCalls(page), 'update_note')).toEqual([]);
      expect(await page.textContent('[data-word-count]')).toBe('1 word');
    });
  });

  it('never shows "Saved" for a text the core did not take, and tries again until it does', async () => {
    await withNotes({ get_notes: [note(1)], update_note: false }, async (page) => {
      await open(page, 1);
      await page.fill('textarea', 'Important');
      await callsUntil(page, 'update_note');
      await page.waitForTimeout(300);
      expect(await status(page)).toBe('Saving…');
      // Tried again a second later, still refused.
      expect(named(await callsUntil(page, 'update_note'), 'update_note')).toEqual([{ id: 1, text: 'Important' }]);
      expect(await status(page)).toBe('Saving…');
      await scriptStandIn(page, { answers: healthyAnswers({ ...SAVES, get_notes: [note(1)] }) });
      expect(named(await callsUntil(page, 'update_note'), 'update_note')).toEqual([{ id: 1, text: 'Important' }]);
      await expect.poll(() => status(page)).toBe('Saved');
    });
  });

  it('treats a failed call like a refusal', async () => {
    const answers = healthyAnswers({ ...SAVES, get_notes: [note(1)] });
    const { context, page } = await openRecordsHub(session.browser, session.server, { answers, rejections: { update_note: 'store locked' } }, { page: 'notes' });
    try {
      await page.waitForSelector('[data-note-card="1"]');
      await open(page, 1);
      await page.fill('textarea', 'Important');
      await callsUntil(page, 'update_note');
      await page.waitForTimeout(300);
      expect(await status(page)).toBe('Saving…');
    } finally {
      await context.close();
    }
  });
});

describe('loading', () => {
  it('polls the grid every eight seconds, not while a note is open, and loads on closing it', async () => {
    const answers = healthyAnswers({ ...SAVES, get_notes: [note(1, { title: 'Open me' })] });
    const { context, page } = await openRecordsHub(session.browser, session.server, { answers }, { page: 'notes', pausedClock: new Date(NOW_S * 1000) });
    try {
      await page.waitForSelector('[data-note-card="1"]');
      await open(page, 1);
      const loads = async () => named(await takeStandInCalls(page), 'get_notes').length;
      // A note added by voice meanwhile stays out of sight while the editor is open.
      await scriptStandIn(page, { answers: healthyAnswers({ ...SAVES, get_notes: [note(1, { title: 'Open me' }), note(9, { title: 'By voice', updated_ts: NOW_S + 60 })] }) });
      await page.clock.runFor(24_000);
      expect(await loads()).toBe(0);
      await page.click('[data-back]');
      await page.waitForSelector('[data-note-card="9"]');
      expect(await loads()).toBe(1);
      await page.clock.runFor(7_900);
      expect(await loads()).toBe(0);
      await page.clock.runFor(100);
      expect(await loads()).toBe(1);
    } finally {
      await context.close();
    }
  });
});

describe('languages', () => {
  it('shows every text of the grid and the editor in Spanish', async () => {
    await withNotes({ get_notes: [note(1, { title: 'Plan', text: 'uno dos', tag: 'casa' })] }, async (page) => {
      await page.click('[data-filter-button]');
      let text = await pageText(page);
      for (const shown of ['Notas', 'Nueva nota', 'Crear una nota', 'Abrir tus notas', 'Cualquier etiqueta', '5 mar']) expect(text).toContain(shown);
      await open(page, 1);
      text = await pageText(page);
      for (const shown of ['‹ Volver a notas', '2 palabras', 'Guardado', 'Copiar', 'Eliminar']) expect(text).toContain(shown);
      expect(text).not.toMatch(/undefined|\[object|NaN/);
    }, 'spanish');
  });

  it('keeps the editor bar inside the page and its words on one line at the smallest window, in Spanish', async () => {
    const answers = healthyAnswers({ ...SAVES, get_language: 'spanish', get_notes: [note(1, { title: 'Plan', text: 'uno dos' })] });
    const { context, page } = await openRecordsHub(session.browser, session.server, { answers }, { page: 'notes', viewport: { width: 720, height: 480 } });
    try {
      await page.waitForSelector('[data-note-card="1"]');
      await open(page, 1);
      await page.click('[data-note-editor] button:has-text("Eliminar")');
      const box = async (selector: string) => (await page.locator(selector).boundingBox())!;
      const editor = await box('[data-note-editor]');
      const lineHeight = (await box('[data-save-status]')).height;
      for (const selector of ['[data-back]', '[data-word-count]', '[data-save-status]', '[data-note-editor] button:has-text("Eliminarla")']) {
        const shown = await box(selector);
        expect(shown.x + shown.width, selector).toBeLessThanOrEqual(editor.x + editor.width + 0.5);
        if (selector.startsWith('[data-note-editor] button')) continue;
        expect(shown.height, selector).toBeLessThan(lineHeight * 1.5);
      }
    } finally {
      await context.close();
    }
  });
});

describe('against the real core', () => {
  const core = useSuiteTestHost();

  it('keeps what was typed when the sidebar switches page at once, and removes a blank note on going back', async () => {
    const { context, page } = await openRecordsHubOnCore(session.browser, session.server, core.host, { page: 'notes' });
    try {
      await page.click('text=Nueva nota >> nth=0');
      await page.waitForSelector('[data-note-editor]');
      await page.fill('[data-title]', 'Lista');
      await page.fill('textarea', 'pan\nleche');
      await page.fill('[data-tag]', 'casa ');
      await page.click('nav [data-page="tasks"]');
      await expect
        .poll(async () => (await invokeCore<Note[]>(page, 'get_notes')).map((n) => [n.title, n.text, n.tag]))
        .toEqual([['Lista', 'pan\nleche', 'casa']]);

      await page.click('nav [data-page="notes"]');
      await page.waitForSelector('[data-note-card]');
      expect(await page.textContent('[data-note-card]')).toContain('Lista');
      await page.click('[data-new-note-card]');
      await page.waitForSelector('[data-note-editor]');
      await page.click('[data-back]');
      await expect.poll(async () => (await invokeCore<Note[]>(page, 'get_notes')).length).toBe(1);
      expect(await page.locator('[data-note-card]').count()).toBe(1);
    } finally {
      await context.close();
    }
  });
});
