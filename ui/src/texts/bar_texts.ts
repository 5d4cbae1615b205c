// The bar's share of the dictionary: its own sections and the pull-up's and recording card's words, not
// the hub's pages.
import { cloudErrors } from './english/cloud_errors';
import { overlay } from './english/overlay';
import { recordings } from './english/recordings';
import { tasks } from './english/tasks';
import { useWindowTexts } from './providers';
import type { BarTexts, WindowTexts } from './texts';

export const BAR_TEXTS: WindowTexts<BarTexts> = {
  english: { overlay, cloudErrors, tasks, recordings },
  spanish: async () => (await import('./bar_spanish')).barSpanish,
};

// The bar's sections in the page's language with the key names of its platform.
export function useBarTexts(): BarTexts {
  return useWindowTexts<BarTexts>();
}
