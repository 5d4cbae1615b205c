// The command catalogue: the reference data of the Commands page. It documents what the voice-command
// grammar and the voice actions do; nothing reads it to recognise or carry out a command. The cloud
// commands are explained on the Kovi Cloud page instead.
import type { IconName } from '../../design/icons';
import { localizeForPlatform } from '../../texts/key_names';
import type { Language } from '../../texts/texts';
import { ENGLISH_CATALOGUE, ENGLISH_STEPS } from './catalogue_english';
import { SPANISH_CATALOGUE, SPANISH_STEPS } from './catalogue_spanish';

export const SECTION_IDS = [
  'everyday',
  'history-tags',
  'tasks-reminders',
  'notes',
  'documents',
  'recordings',
  'dictionary-snippets',
  'mail',
  'whatsapp',
  'models',
  'spoken-formatting',
] as const;

export type SectionId = (typeof SECTION_IDS)[number];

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

// A text whose wording depends on the platform the program runs on.
export interface PlatformTexts {
  windows: string;
  // Shown on any other platform name, including the "macos" the page assumes until the core answers.
  mac: string;
}

export type PlatformDependent = string | PlatformTexts;

// One command as stored. `Text` is the type of the few texts that may depend on the platform: stored
// entries may hold both variants, prepared entries hold the one for the page's platform.
export interface CatalogueEntry<Text = string> {
  icon: IconName;
  // As said, lower case, beginning with the wake word; a slot the user fills sits in square brackets.
  // The typed-only entry's trigger is only its slot.
  trigger: string;
  purpose: string;
  usageNote?: string;
  // An utterance, or a short sequence of steps joined by "→".
  example?: string;
  note?: Text;
  // Also works typed between two presses of Right Ctrl.
  alsoTyped?: true;
  typedNote?: string;
  // The trigger is shown exactly as stored, not in its spoken display form.
  typed?: true;
  typedOnly?: true;
  // A heading over a run of consecutive entries; drawn where the label changes.
  groupLabel?: string;
  // The words that fill the slot.
  options?: readonly string[];
}

export interface CatalogueSection<Text = string> {
  id: SectionId;
  title: string;
  description?: Text;
  commands: readonly CatalogueEntry<Text>[];
}

export interface HowItWorksStep {
  icon: IconName;
  title: string;
  detail: string;
  note?: string;
}

export type StoredSection = CatalogueSection<PlatformDependent>;

export interface Catalogue {
  sections: readonly CatalogueSection[];
  steps: readonly HowItWorksStep[];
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
