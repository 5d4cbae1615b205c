import { describe, expect, it } from 'vitest';

import type { Language } from '../../texts/texts';
import { prepareCatalogue, type CatalogueSection } from './catalogue';
import { displayTrigger, filterCatalogue, highlight, searchKey, showsCloudCard } from './search';

const LANGUAGES: Language[] = ['english', 'spanish'];
const sectionsOf = (language: Language) => prepareCatalogue(language, 'windows').sections;
const counts = (sections: readonly CatalogueSection[]) => sections.map((section) => [section.id, section.commands.length]);
const total = (sections: readonly CatalogueSection[]) => sections.reduce((sum, section) => sum + section.commands.length, 0);

describe('displayTrigger', () => {
  it.each([
    ['kovi open [app]', undefined, 'Kovi, open [app]'],
    ['kovi enter', undefined, 'Kovi, enter'],
    ['kovi muéstrame mi [documento]', undefined, 'Kovi, muéstrame mi [documento]'],
    ['kovi', undefined, 'Kovi'],
    ['[trigger]', true, '[trigger]'],
  ] as const)('%s reads %s', (trigger, typed, expected) => {
    expect(displayTrigger({ trigger, ...(typed ? { typed } : {}) })).toBe(expected);
  });
});

describe('filterCatalogue', () => {
  it.each(LANGUAGES)('%s: the typed filter alone leaves 24 commands in 9 sections', (language) => {
    const shown = filterCatalogue(sectionsOf(language), '', true);
    expect(counts(shown)).toEqual([
      ['everyday', 5],
      ['history-tags', 4],
      ['tasks-reminders', 4],
      ['notes', 2],
      ['documents', 2],
      ['recordings', 1],
      ['dictionary-snippets', 1],
      ['mail', 3],
      ['whatsapp', 2],
    ]);
    expect(total(shown)).toBe(24);
  });

  it.each(['', '   ', '\t'])('treats %j as no search: every section and command', (query) => {
    const sections = sectionsOf('english');
    expect(filterCatalogue(sections, query, false)).toBe(sections);
    expect(total(filterCatalogue(sections, query, false))).toBe(35);
  });

  it("keeps a section whole when its title matches, beside other sections' matching commands", () => {
    const triggers = (query: string) =>
      filterCatalogue(sectionsOf('english'), query, false).map((section) => [section.id, section.commands.map((entry) => entry.trigger)]);
    // "kovi new task" says nothing of reminders: it shows because its section's title matches.
    expect(triggers(' Reminders ')).toEqual([
      ['tasks-reminders', ['kovi new task', 'kovi open tasks', 'kovi new reminder', 'kovi open reminders']],
    ]);
    expect(triggers('mail')).toEqual([
      ['dictionary-snippets', ['kovi snippet']],
      ['mail', ['kovi email', 'kovi email to [contact]', 'kovi reply']],
      ['whatsapp', ['kovi whatsapp', 'kovi whatsapp to [contact]']],
    ]);
  });

  it('matches a section through its description alone', () => {
    const shown = filterCatalogue(sectionsOf('english'), 'literal words', false);
    expect(counts(shown)).toEqual([['spoken-formatting', 2]]);
  });

  it('finds a command through its stored trigger, not only its display form', () => {
    for (const [language, query, trigger] of [
      ['english', 'kovi enter', 'kovi enter'],
      ['spanish', 'kovi intro', 'kovi intro'],
    ] as const) {
      const shown = filterCatalogue(sectionsOf(language), query, false);
      expect(shown.flatMap((section) => section.commands.map((entry) => entry.trigger))).toEqual([trigger]);
    }
  });

  it('looks at every hint: usage note, example, note, typed note and options', () => {
    const triggers = (query: string) =>
      filterCatalogue(sectionsOf('english'), query, false).flatMap((section) => section.commands.map((entry) => entry.trigger));
    expect(triggers('rental contract')).toEqual(['kovi search drive']); // example
    expect(triggers("computer's clipboard")).toEqual(['kovi paste']); // note
    expect(triggers('read-only selection')).toEqual(['kovi translate']); // typed note
    expect(triggers('optimal')).toEqual(['kovi transcription [tier]', 'kovi cleanup [tier]']); // options
    expect(triggers('dictate the task')).toEqual(['kovi new task']); // usage note
  });

  it('ignores case, accented capitals included, but not the accents themselves', () => {
    const triggers = (query: string) =>
      filterCatalogue(sectionsOf('spanish'), query, false).flatMap((section) => section.commands.map((entry) => entry.trigger));
    const withAlgebra = ['kovi abre historial [palabra]', 'kovi abre etiqueta [palabra]', 'kovi etiqueta [palabra]', 'kovi recorte [palabra]'];
    expect(triggers('ÁLGEBRA')).toEqual(withAlgebra);
    expect(triggers('Álgebra')).toEqual(withAlgebra);
    expect(triggers('algebra')).toEqual([]);
    expect(highlight('Añade una etiqueta al dictado actual.', searchKey(' AÑADE ')).marked).toBe('Añade');
  });

  it('narrows a search to the typed commands when the filter is on', () => {
    const shown = filterCatalogue(sectionsOf('english'), 'highlighted', true);
    const all = filterCatalogue(sectionsOf('english'), 'highlighted', false);
    expect(total(shown)).toBeLessThan(total(all));
    expect(shown.every((section) => section.commands.every((entry) => entry.alsoTyped || entry.typedOnly))).toBe(true);
    expect(shown.flatMap((section) => section.commands.map((entry) => entry.trigger))).not.toContain('kovi dictionary');
  });

  it.each([
    ['english', 'cloud'],
    ['spanish', 'nube'],
  ] as const)('%s: %s matches no entry, and the cloud card still shows', (language, query) => {
    expect(filterCatalogue(sectionsOf(language), query, false)).toEqual([]);
    expect(showsCloudCard(query)).toBe(true);
  });
});

describe('showsCloudCard', () => {
  it.each([
    ['', true],
    ['   ', true],
    ['Kovi Cloud', true],
    ['la NUBE', true],
    ['task', false],
    ['clou', false],
  ])('%j: %s', (query, shown) => {
    expect(showsCloudCard(query)).toBe(shown);
  });
});

describe('highlight', () => {
  it.each([
    ['Kovi, open [app]', 'open', ['Kovi, ', 'open', ' [app]']],
    ['Kovi, enter', 'kovi', ['', 'Kovi', ', enter']],
    ['Opens an app. An app again.', 'an app', ['Opens ', 'an app', '. An app again.']],
    ['Kovi, enter', 'kovi enter', ['Kovi, enter', '', '']],
    ['Adds a line break.', '', ['Adds a line break.', '', '']],
  ])('%j with %j', (text, key, [before, marked, after]) => {
    expect(highlight(text, key)).toEqual({ before, marked, after });
  });

  it('marks nothing in a command that matched only through another field', () => {
    const [section] = filterCatalogue(sectionsOf('english'), 'Ecuador', false);
    const enter = section!.commands[0]!;
    expect(enter.trigger).toBe('kovi enter');
    const key = searchKey('Ecuador');
    expect(highlight(displayTrigger(enter), key).marked).toBe('');
    expect(highlight(enter.purpose, key).marked).toBe('');
  });
});
