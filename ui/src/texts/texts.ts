// The dictionary of the pages: every text of both windows by section and key, in English (english.ts)
// and in Spanish (spanish.ts), one file per section below them. A window loads only the sections its
// own code reads (bar_texts.ts, hub_texts.ts), and their Spanish half only when the page runs in
// Spanish. A page never picks the language itself: the language provider asks the core once, and the
// window's texts hook answers its sections in that language.
import type { english } from './english';

export type Language = 'english' | 'spanish';

export type Texts = typeof english;

// The sections the bar window shows.
export type BarTexts = Pick<Texts, 'overlay' | 'cloudErrors' | 'tasks' | 'recordings'>;

// One window's sections: in English from the page's first render, and a loader for the same sections in
// Spanish, which fetches them from their own script when the core answers Spanish.
export interface WindowTexts<T extends object> {
  english: T;
  spanish: () => Promise<T>;
}
