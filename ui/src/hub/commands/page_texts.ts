// The Commands page's own labels, chosen by the interface language; like the catalogue they live beside
// the page rather than in the shared dictionaries.
import type { Language } from '../../texts/texts';

export interface CommandsPageTexts {
  title: string;
  subtitle: string;
  searchPlaceholder: string;
  clearSearch: string;
  typedFilter: string;
  howItWorks: string;
  example: string;
  options: string;
  alsoTyped: string;
  typedOnly: string;
  noResultsFor: (query: string) => string;
  noMatches: string;
  cloudCard: string;
}

export const COMMANDS_PAGE_TEXTS: Record<Language, CommandsPageTexts> = {
  english: {
    title: 'Commands',
    subtitle: 'Say “Kovi” with a command to control dictation, create items, open cards, and more.',
    searchPlaceholder: 'Search commands',
    clearSearch: 'Clear search',
    typedFilter: 'Typed commands',
    howItWorks: 'How It Works',
    example: 'Example',
    options: 'Options',
    alsoTyped: 'Also typed',
    typedOnly: 'Typed only',
    noResultsFor: (query) => `No commands found for “${query}”`,
    noMatches: 'No commands match',
    cloudCard: 'Cloud actions have their own page — see Kovi Cloud in the sidebar.',
  },
  spanish: {
    title: 'Comandos',
    subtitle: 'Di “Kovi” seguido de un comando para controlar el dictado, crear elementos, abrir tarjetas y mucho más.',
    searchPlaceholder: 'Buscar comandos',
    clearSearch: 'Borrar búsqueda',
    typedFilter: 'Comandos escritos',
    howItWorks: 'Cómo funciona',
    example: 'Ejemplo',
    options: 'Opciones',
    alsoTyped: 'También escrito',
    typedOnly: 'Solo escrito',
    noResultsFor: (query) => `Sin resultados para “${query}”`,
    noMatches: 'Ningún comando coincide',
    cloudCard: 'Las acciones en la nube tienen su propia página. Consulta Kovi Nube en la barra lateral.',
  },
};

// The tooltips of the collapsible headers read the same in both languages.
export const EXPAND_TOOLTIP = 'Expand';
export const COLLAPSE_TOOLTIP = 'Collapse';
