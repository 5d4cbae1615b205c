// The language step is shown before the interface language is settled, so it carries its texts in
// both languages and speaks the one highlighted.
import type { Language } from '../../texts/texts';

export const LANGUAGE_STEP_TEXTS = {
  english: {
    heading: 'Choose your language',
    detail: "This is the language Nuvra will listen for and understand when you speak — not just the app's display language.",
    confirm: 'Confirm',
    tagline: 'A new way to use your computer',
  },
  spanish: {
    heading: 'Elige tu idioma',
    detail: 'Este es el idioma que Nuvra escuchará y entenderá cuando hables, no solo el idioma de la interfaz.',
    confirm: 'Confirmar',
    tagline: 'Una nueva forma de usar tu computadora',
  },
} as const satisfies Record<Language, Record<string, string>>;

// Spanish first: a fresh install starts in Spanish.
export const LANGUAGE_CHOICES: readonly { language: Language; name: string }[] = [
  { language: 'spanish', name: 'Español' },
  { language: 'english', name: 'English' },
];

// One line in both languages: the restart may come up in either.
export const RESTARTING_LINE = 'Restarting… / Reiniciando…';
