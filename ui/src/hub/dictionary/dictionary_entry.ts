// What the dictionary editor sends, and what the page's search looks at.
import type { DictionaryEntry } from '../../bridge/types';
import { filterBySearch } from '../components/keyed_list';

export interface DictionaryDraft {
  correct: string;
  mishears: string[];
}

// The heard forms as the user typed them, comma-separated: blanks around a form and empty pieces
// (a stray, leading or doubled comma) go; the order and any repeats stay as typed.
export function parseMishears(text: string): string[] {
  return text
    .split(',')
    .map((piece) => piece.trim())
    .filter((piece) => piece !== '');
}

// How the editor shows an entry's heard forms, and how the list row shows them.
export function joinMishears(mishears: readonly string[]): string {
  return mishears.join(', ');
}

// The entry to send, or null when the spelling is blank and nothing may be saved.
export function dictionaryDraft(correctText: string, mishearsText: string): DictionaryDraft | null {
  const correct = correctText.trim();
  if (correct === '') return null;
  return { correct, mishears: parseMishears(mishearsText) };
}

// The search finds entries by their correct spelling only, never by a heard form.
export function searchDictionary(entries: readonly DictionaryEntry[], query: string): DictionaryEntry[] {
  return filterBySearch(entries, query, (entry) => [entry.correct]);
}

export const dictionaryKey = (entry: DictionaryEntry): string => entry.correct;
