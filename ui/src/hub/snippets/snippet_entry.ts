// What the snippet editor sends, and what the page's search looks at.
import type { SnippetEntry } from '../../bridge/types';
import { filterBySearch } from '../components/keyed_list';

// The snippet to send, or null when either field is blank. Blanks and line breaks at the ends go;
// the line breaks inside the expansion are part of it and stay.
export function snippetDraft(triggerText: string, expansionText: string): SnippetEntry | null {
  const trigger = triggerText.trim();
  const expansion = expansionText.trim();
  if (trigger === '' || expansion === '') return null;
  return { trigger, expansion };
}

// The search finds snippets by their trigger or by any text of their expansion.
export function searchSnippets(snippets: readonly SnippetEntry[], query: string): SnippetEntry[] {
  return filterBySearch(snippets, query, (snippet) => [snippet.trigger, snippet.expansion]);
}

export const snippetKey = (snippet: SnippetEntry): string => snippet.trigger;
