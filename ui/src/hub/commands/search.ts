// Searching and narrowing the command catalogue, and the spoken display form of a trigger.
import type { CatalogueEntry, CatalogueSection } from './catalogue';

// "kovi open [app]" reads "Kovi, open [app]"; a typed entry shows its trigger unchanged.
export function displayTrigger(entry: Pick<CatalogueEntry, 'trigger' | 'typed'>): string {
  if (entry.typed) return entry.trigger;
  const [first = '', ...rest] = entry.trigger.split(' ');
  const head = first.charAt(0).toUpperCase() + first.slice(1);
  return rest.length === 0 ? head : `${head}, ${rest.join(' ')}`;
}

// The search key of a query: blanks around it dropped, lower case. Empty means no search.
export function searchKey(query: string): string {
  return query.trim().toLowerCase();
}

// Everything a search looks at in one command: the trigger as stored (so "kovi enter" finds the
// command shown as "Kovi, enter"), then every hint it has.
export function commandSearchText(entry: CatalogueEntry): string {
  const fields = [entry.trigger, entry.purpose, entry.usageNote, entry.example, entry.note, entry.typedNote, ...(entry.options ?? [])];
  return fields
    .filter((field): field is string => field !== undefined)
    .join('\n')
    .toLowerCase();
}

const worksTyped = (entry: CatalogueEntry) => entry.alsoTyped === true || entry.typedOnly === true;

// The sections the page shows for a query and the typed filter, in catalogue order. A section whose
// title or description matches the query shows whole; otherwise only its matching commands. A section
// left without commands drops out.
export function filterCatalogue(
  sections: readonly CatalogueSection[],
  query: string,
  typedOnly: boolean,
): readonly CatalogueSection[] {
  const key = searchKey(query);
  if (key === '' && !typedOnly) return sections;
  const shown: CatalogueSection[] = [];
  for (const section of sections) {
    let commands = section.commands;
    if (key !== '') {
      const sectionMatches = `${section.title}\n${section.description ?? ''}`.toLowerCase().includes(key);
      if (!sectionMatches) commands = commands.filter((entry) => commandSearchText(entry).includes(key));
    }
    if (typedOnly) commands = commands.filter(worksTyped);
    if (commands.length > 0) shown.push({ ...section, commands });
  }
  return shown;
}

export interface HighlightedText {
  before: string;
  marked: string;
  after: string;
}

// Splits `text` around the first place its lower-case form contains the search key; nothing is marked
// when the key is empty or absent. The catalogue's texts keep their length when lower-cased, so the
// place found in the lower-case form is the same in the text itself.
export function highlight(text: string, key: string): HighlightedText {
  const at = key === '' ? -1 : text.toLowerCase().indexOf(key);
  if (at < 0) return { before: text, marked: '', after: '' };
  return { before: text.slice(0, at), marked: text.slice(at, at + key.length), after: text.slice(at + key.length) };
}

// The pointer to the cloud page stays unless a search is under way that names neither word for it.
export function showsCloudCard(query: string): boolean {
  const key = searchKey(query);
  return key === '' || key.includes('cloud') || key.includes('nube');
}
