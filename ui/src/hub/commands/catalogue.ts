// The command catalogue: the reference data of the Commands page. It documents what the voice-command
// grammar and the voice actions do; nothing reads it to recognise or carry out a command. The cloud
// commands are explained on the Kovi Cloud page instead.
import { localizeForPlatform } from '../../texts/key_names';
import type { Language } from '../../texts/texts';
import { ENGLISH_CATALOGUE, ENGLISH_STEPS } from './catalogue_english';
import { SPANISH_CATALOGUE, SPANISH_STEPS } from './catalogue_spanish';
import type { Catalogue, CatalogueSection, HowItWorksStep, PlatformDependent, SectionId, StoredSection } from './catalogue_types';

export { SECTION_IDS } from './catalogue_types';
export type { Catalogue, CatalogueEntry, CatalogueSection, HowItWorksStep, SectionId } from './catalogue_types';

const SECTION_COLORS: Record<SectionId, string> = {
  everyday: '#4C8DF5',
  'history-tags': '#4FAF6D',
  'tasks-reminders': '#D98A2B',
  notes: '#D65D8A',
  documents: '#A9784E',
  recordings: '#C24B4B',
  'dictionary-snippets': '#3FAE8F',
  mail: '#8B7EF0',
  whatsapp: '#2FBF71',
  models: '#8A8F98',
  'spoken-formatting': '#5AA6C7',
};

// The tile colour of a section; an id without a colour of its own takes the Everyday colour.
export function sectionColor(id: string): string {
  return (SECTION_COLORS as Record<string, string | undefined>)[id] ?? SECTION_COLORS.everyday;
}

export const STORED_CATALOGUES: Record<Language, { sections: readonly StoredSection[]; steps: readonly HowItWorksStep[] }> = {
  english: { sections: ENGLISH_CATALOGUE, steps: ENGLISH_STEPS },
  spanish: { sections: SPANISH_CATALOGUE, steps: SPANISH_STEPS },
};

function resolve(text: PlatformDependent, platform: string): string {
  if (typeof text === 'string') return text;
  return platform === 'windows' ? text.windows : text.mac;
}

// The catalogue of a language as a page on `platform` shows it: the platform's variant of every
// platform-dependent text, then the key-name rewrite over everything.
export function prepareCatalogue(language: Language, platform: string): Catalogue {
  const stored = STORED_CATALOGUES[language];
  const sections: CatalogueSection[] = stored.sections.map(({ description, commands, ...section }) => ({
    ...section,
    ...(description === undefined ? {} : { description: resolve(description, platform) }),
    commands: commands.map(({ note, ...entry }) => ({
      ...entry,
      ...(note === undefined ? {} : { note: resolve(note, platform) }),
    })),
  }));
  return localizeForPlatform({ sections, steps: stored.steps }, platform);
}
