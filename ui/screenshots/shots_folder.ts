// The screenshot set's file names and the folder it is written to. The folder is the user's to name and
// may be one they keep their own files in (~/Pictures): the command takes only a folder that is missing,
// empty or holds nothing but pictures of an earlier set, and never removes anything else.
import { mkdirSync, readdirSync, statSync, unlinkSync } from 'node:fs';
import path from 'node:path';

import { HUB_PAGES } from '../src/hub/pages';

export const LANGUAGES = [
  ['english', 'en'],
  ['spanish', 'es'],
] as const;
export const THEMES = ['dark', 'light'] as const;

type LanguageCode = (typeof LANGUAGES)[number][1];
type Theme = (typeof THEMES)[number];

export interface ShotSize {
  width: number;
  height: number;
}

export const sizeName = ({ width, height }: ShotSize) => `${Math.round(width)}x${Math.round(height)}`;

// The parts of a hub page shot on their own, scrolled into view.
export const HUB_SECTIONS = ['documents_templates', 'cloud_history'] as const;

// A hub page, or one of its sections.
export function hubShotName(page: string, code: LanguageCode, theme: Theme, size: ShotSize): string {
  return `${page}-${code}-${theme}-${sizeName(size)}.png`;
}

// A bar state, always on the dark theme (the bar has no other).
export function barShotName(state: string, code: LanguageCode, size: ShotSize): string {
  return `bar_${state}-${code}-dark-${sizeName(size)}.png`;
}

const alternatives = (names: readonly string[]) => names.join('|');
const SHOT_NAME = new RegExp(
  `^(?:(?:${alternatives([...HUB_PAGES.map(({ key }) => key), ...HUB_SECTIONS])})-(?:${alternatives(LANGUAGES.map(([, code]) => code))})-(?:${alternatives(THEMES)})` +
    `|bar_[a-z0-9_]+-(?:${alternatives(LANGUAGES.map(([, code]) => code))})-dark)-[0-9]+x[0-9]+\\.png$`,
);

export function isShotName(name: string): boolean {
  return SHOT_NAME.test(name);
}

// Makes `folder` ready for a new set: creates it when missing; when it holds only plain files named as
// this command names its pictures, removes them (a bar state's size may have changed since, which
// would leave its old picture beside the new one); refuses, touching nothing, a folder that holds
// anything else.
export function prepareShotsFolder(folder: string): void {
  let isFolder: boolean;
  try {
    isFolder = statSync(folder).isDirectory();
  } catch (error) {
    if ((error as NodeJS.ErrnoException).code !== 'ENOENT') throw error;
    mkdirSync(folder, { recursive: true });
    return;
  }
  if (!isFolder) throw new Error(`NUVRA_SCREENSHOTS_FOLDER names ${folder}, which is not a folder. Name a new or an empty folder.`);
  const entries = readdirSync(folder, { withFileTypes: true });
  const foreign = entries.filter((entry) => !entry.isFile() || !isShotName(entry.name)).map((entry) => entry.name);
  if (foreign.length > 0) {
    const shown = foreign.slice(0, 5).join(', ') + (foreign.length > 5 ? `, and ${foreign.length - 5} more` : '');
    throw new Error(
      `The screenshots folder ${folder} holds what this command did not write (${shown}); nothing in it was changed. ` +
        'Name a new or an empty folder in NUVRA_SCREENSHOTS_FOLDER.',
    );
  }
  for (const entry of entries) unlinkSync(path.join(folder, entry.name));
}
