// The two dictionaries of the pages. A page never picks one itself: the language provider asks the core
// for the interface language once, and `useTexts()` answers the matching dictionary.
import { english } from './english';
import { spanish } from './spanish';

export const TEXTS = { english, spanish };

export type Language = keyof typeof TEXTS;

export type Texts = typeof english;
