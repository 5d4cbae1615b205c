import { describe, expect, it } from 'vitest';

import { ICONS } from '../../design/icons';
import type { Language } from '../../texts/texts';
import { prepareCatalogue, SECTION_IDS, sectionColor, STORED_CATALOGUES, type Catalogue, type CatalogueEntry } from './catalogue';

const LANGUAGES: Language[] = ['english', 'spanish'];
const OPTIONAL_TEXTS = ['usageNote', 'example', 'note', 'typedNote', 'groupLabel', 'options'] as const;

// Every text of a prepared catalogue with where it sits, for checks that must hold for each one.
function allTexts(value: unknown, path = ''): [string, string][] {
  if (typeof value === 'string') return [[path, value]];
  if (Array.isArray(value)) return value.flatMap((item, index) => allTexts(item, `${path}[${index}]`));
  if (typeof value === 'object' && value !== null)
    return Object.entries(value).flatMap(([key, field]) => allTexts(field, `${path}.${key}`));
  return [];
}

// What must not differ between the two languages of one entry.
function shape(entry: CatalogueEntry<unknown>) {
  return {
    icon: entry.icon,
    alsoTyped: entry.alsoTyped ?? false,
    typed: entry.typed ?? false,
    typedOnly: entry.typedOnly ?? false,
    present: OPTIONAL_TEXTS.filter((field) => entry[field] !== undefined),
    platformNote: typeof entry.note === 'object',
    options: entry.options?.length ?? 0,
  };
}

describe('stored catalogues', () => {
  it.each(LANGUAGES)('%s: 11 sections in order with 35 entries', (language) => {
    const { sections, steps } = STORED_CATALOGUES[language];
    expect(sections.map((section) => section.id)).toEqual([...SECTION_IDS]);
    expect(sections.map((section) => section.commands.length)).toEqual([9, 5, 4, 2, 2, 1, 3, 3, 2, 2, 2]);
    expect(steps.map((step) => step.icon)).toEqual(['mic', 'mic', 'commands', 'bluetooth']);
  });

  it('has the same entries in both languages: icons, flags, groups and which hints exist', () => {
    const english = STORED_CATALOGUES.english.sections;
    const spanish = STORED_CATALOGUES.spanish.sections;
    english.forEach((section, s) => {
      expect(typeof spanish[s]!.description, section.id).toBe(typeof section.description);
      section.commands.forEach((entry, c) => {
        const other = spanish[s]!.commands[c]!;
        expect(shape(other), entry.trigger).toEqual(shape(entry));
        // Grouped runs start and end at the same entries.
        expect(other.groupLabel === spanish[s]!.commands[c - 1]?.groupLabel, entry.trigger).toBe(
          entry.groupLabel === section.commands[c - 1]?.groupLabel,
        );
        // Each language carries its own words: only a brand name may read the same.
        if (entry.trigger !== 'kovi whatsapp') expect(other.trigger, entry.trigger).not.toBe(entry.trigger);
        expect(other.purpose, entry.trigger).not.toBe(entry.purpose);
      });
    });
    expect(STORED_CATALOGUES.spanish.steps.map((step) => step.note !== undefined)).toEqual(
      STORED_CATALOGUES.english.steps.map((step) => step.note !== undefined),
    );
  });

  it.each(LANGUAGES)('%s: every icon is one the icon set draws, and no text is blank', (language) => {
    const { sections, steps } = STORED_CATALOGUES[language];
    const icons = [...sections.flatMap((section) => section.commands.map((entry) => entry.icon)), ...steps.map((step) => step.icon)];
    for (const icon of icons) expect(Object.keys(ICONS)).toContain(icon);
    for (const [path, text] of allTexts({ sections, steps })) expect(text.trim(), path).not.toBe('');
  });

  it.each(LANGUAGES)('%s: 23 entries also typed, one typed only, none in Models or Spoken formatting', (language) => {
    const { sections } = STORED_CATALOGUES[language];
    const entries = sections.flatMap((section) => section.commands.map((entry) => ({ section: section.id, entry })));
    expect(entries).toHaveLength(35);
    expect(entries.filter(({ entry }) => entry.alsoTyped)).toHaveLength(23);
    const typedOnly = entries.filter(({ entry }) => entry.typedOnly);
    expect(typedOnly.map(({ section, entry }) => [section, entry.trigger, entry.typed, entry.alsoTyped])).toEqual([
      ['dictionary-snippets', language === 'english' ? '[trigger]' : '[disparador]', true, undefined],
    ]);
    for (const { section, entry } of entries) {
      if (section === 'models' || section === 'spoken-formatting') expect(entry.alsoTyped ?? entry.typedOnly, entry.trigger).toBeUndefined();
    }
  });

  it.each(LANGUAGES)('%s: spoken triggers are lower case, start with the wake word and name known slots', (language) => {
    const slots = language === 'english' ? ['app', 'word', 'document', 'template', 'contact', 'tier'] : ['app', 'palabra', 'documento', 'plantilla', 'contacto', 'nivel'];
    for (const section of STORED_CATALOGUES[language].sections) {
      for (const entry of section.commands) {
        if (entry.typed) continue;
        expect(entry.trigger).toBe(entry.trigger.toLowerCase());
        expect(entry.trigger.startsWith('kovi ')).toBe(true);
        for (const [, slot] of entry.trigger.matchAll(/\[([^\]]*)\]/g)) expect(slots, entry.trigger).toContain(slot);
      }
    }
  });

  // The English typed notes that quote the command keep the comma after "the command".
  it.each([
    ['kovi translate', 'Typed only recognizes the command, "Kovi translate" operating on a highlighted read-only selection.'],
    ['kovi email', 'Typed only recognizes the command, "Kovi email" — nothing before or after. Type the body into the draft card itself, not into this command.'],
    ['kovi email to [contact]', 'Typed only recognizes the command, "Kovi email" plus the contact name — nothing more. Type the body into the draft card itself, not into this command.'],
    ['kovi whatsapp', 'Typed only recognizes the command, "Kovi whatsapp" — nothing before or after. Type the message into the card itself, not into this command.'],
    ['kovi whatsapp to [contact]', 'Typed only recognizes the command, "Kovi whatsapp" plus the contact name — nothing more. Type the message into the card itself, not into this command.'],
  ])('english typed note of %s', (trigger, typedNote) => {
    const entry = STORED_CATALOGUES.english.sections.flatMap((section) => section.commands).find((command) => command.trigger === trigger);
    expect(entry?.typedNote).toBe(typedNote);
  });

  it('gives every section a colour and unknown ids the Everyday colour', () => {
    expect(SECTION_IDS.map(sectionColor)).toEqual([
      '#4C8DF5', '#4FAF6D', '#D98A2B', '#D65D8A', '#A9784E', '#C24B4B', '#3FAE8F', '#8B7EF0', '#2FBF71', '#8A8F98', '#5AA6C7',
    ]);
    expect(sectionColor('cloud')).toBe('#4C8DF5');
  });
});

describe('prepareCatalogue', () => {
  const MAC_KEY_NAMES = ['Right Option', 'Opción derecha', 'Cmd + Z', 'Presses Return', 'Fn by default', 'Fn por defecto'];

  it.each(LANGUAGES)('%s on Windows: no Mac key name is left anywhere', (language) => {
    const catalogue = prepareCatalogue(language, 'windows');
    for (const [path, text] of allTexts(catalogue)) {
      for (const name of MAC_KEY_NAMES) expect(text, path).not.toContain(name);
    }
  });

  it('rewrites the key names into their Windows forms', () => {
    const english = prepareCatalogue('english', 'windows');
    const spanish = prepareCatalogue('spanish', 'windows');
    const everyday = (catalogue: Catalogue) => catalogue.sections[0]!.commands;
    expect(everyday(english)[0]!.purpose).toBe('Presses Enter after your dictation.');
    expect(everyday(english)[1]!.purpose).toBe('Presses Ctrl + Z undoing the last change in the current app.');
    expect(everyday(spanish)[1]!.purpose).toBe('Presiona Ctrl + Z para deshacer el último cambio en la app actual.');
    expect(english.steps[0]!.detail).toContain('(Left Ctrl by default — change it in Settings)');
    expect(spanish.steps[0]!.detail).toContain('(Ctrl izquierdo por defecto — cámbiala en Configuración)');
    expect(english.steps[2]!.detail.startsWith('Press Right Ctrl, type a command, then press Right Ctrl again')).toBe(true);
    expect(spanish.sections[6]!.commands[2]!.usageNote).toContain('Presiona Ctrl derecho, escribe la frase disparadora');
  });

  it('keeps the Mac wording and variants on any other platform', () => {
    for (const platform of ['macos', 'linux']) {
      const english = prepareCatalogue('english', platform);
      expect(english.sections[0]!.commands[0]!.purpose).toBe('Presses Return after your dictation.');
      expect(english.sections[5]!.commands[0]!.note).toContain('macOS shows');
      expect(english.sections[4]!.description).toContain('not the files in Finder');
    }
  });

  it.each(LANGUAGES)('%s: only the Documents, Mail and WhatsApp descriptions and the recording note follow the platform', (language) => {
    const windows = prepareCatalogue(language, 'windows');
    const mac = prepareCatalogue(language, 'macos');
    const differing: string[] = [];
    windows.sections.forEach((section, s) => {
      if (section.description !== mac.sections[s]!.description) differing.push(section.id);
      section.commands.forEach((entry, c) => {
        if (entry.note !== mac.sections[s]!.commands[c]!.note) differing.push(`${section.id} note ${c}`);
      });
    });
    expect(differing).toEqual(['documents', 'recordings note 0', 'mail', 'whatsapp']);
    // Every prepared text is plain text: no variant record is left over.
    for (const section of windows.sections) {
      expect(typeof (section.description ?? '')).toBe('string');
      for (const entry of section.commands) expect(typeof (entry.note ?? '')).toBe('string');
    }
    // The platform's answer is "windows" on the Linux desktop too, so no text states a Windows fact.
    expect(windows.sections[5]!.commands[0]!.note).toContain('GNOME');
    for (const [path, text] of allTexts(windows)) expect(text, path).not.toMatch(/Windows|taskbar|barra de tareas/);
  });

  it.each(LANGUAGES)('%s: lower-casing keeps every text its length, so search marks line up', (language) => {
    for (const platform of ['windows', 'macos']) {
      for (const [path, text] of allTexts(prepareCatalogue(language, platform))) expect(text.toLowerCase().length, path).toBe(text.length);
    }
  });
});
