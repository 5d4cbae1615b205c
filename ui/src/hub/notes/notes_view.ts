// What the notes grid shows: order, search and tag filter, the tags with their colours, word counts.
import type { Note } from '../../bridge/types';
import { monthAbbreviation } from '../../shared/dates';
import type { Language } from '../../texts/texts';
import { themeVars } from '../theme';

export function newestFirst(notes: readonly Note[]): Note[] {
  return [...notes].sort((a, b) => b.updated_ts - a.updated_ts);
}

// The distinct non-empty tags, sorted.
export function noteTags(notes: readonly Note[]): string[] {
  const tags = new Set<string>();
  for (const note of notes) if (note.tag) tags.add(note.tag);
  return [...tags].sort();
}

// The search matches title or text ignoring case; the tag filter, when set, matches exactly.
export function noteMatches(note: Note, search: string, tagFilter: string): boolean {
  if (tagFilter !== '' && note.tag !== tagFilter) return false;
  const query = search.trim().toLowerCase();
  return query === '' || note.title.toLowerCase().includes(query) || note.text.toLowerCase().includes(query);
}

export interface TagColors {
  soft: string;
  softBorder: string;
  deep: string;
}

export const TAG_COLOR_SETS: readonly TagColors[] = [
  { soft: themeVars.tipSoft, softBorder: themeVars.tipSoftBorder, deep: themeVars.tipDeep },
  { soft: themeVars.successSoft, softBorder: themeVars.successSoftBorder, deep: themeVars.successDeep },
  { soft: themeVars.cautionSoft, softBorder: themeVars.cautionSoftBorder, deep: themeVars.cautionDeep },
  { soft: themeVars.dangerSoft, softBorder: themeVars.dangerSoftBorder, deep: themeVars.dangerDeep },
  { soft: themeVars.purpleSoft, softBorder: themeVars.purpleSoftBorder, deep: themeVars.purpleDeep },
  { soft: themeVars.pinkSoft, softBorder: themeVars.pinkSoftBorder, deep: themeVars.pinkDeep },
  { soft: themeVars.greenSoft, softBorder: themeVars.greenSoftBorder, deep: themeVars.greenDeep },
  { soft: themeVars.orangeSoft, softBorder: themeVars.orangeSoftBorder, deep: themeVars.orangeDeep },
];

// A tag's colour follows its place among the sorted tags, so it shifts when a tag sorting before it
// comes or goes; a tag not yet in the list takes the next set in line.
export function tagColors(tag: string, tags: readonly string[]): TagColors {
  const index = tags.indexOf(tag);
  const position = index < 0 ? tags.length : index;
  return TAG_COLOR_SETS[position % TAG_COLOR_SETS.length]!;
}

export function wordCount(text: string): number {
  const trimmed = text.trim();
  return trimmed === '' ? 0 : trimmed.split(/\s+/).length;
}

// "Mar 5", Spanish "5 mar".
export function noteDate(unixSeconds: number, language: Language): string {
  const date = new Date(unixSeconds * 1000);
  const month = monthAbbreviation(date, language);
  return language === 'spanish' ? `${date.getDate()} ${month}` : `${month} ${date.getDate()}`;
}
