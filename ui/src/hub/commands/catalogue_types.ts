// The shapes of the command catalogue, apart from its tables (catalogue_english.ts, catalogue_spanish.ts)
// and from what the page does with them (catalogue.ts), so that neither side imports the other.
import type { IconName } from '../../design/icons';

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
