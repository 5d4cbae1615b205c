// The hub's share of the dictionary: every section, the bar's included (the reminders page quotes the
// bar's buttons). Its pages read it through useTexts().
import { english } from './english';
import type { Texts, WindowTexts } from './texts';

export const HUB_TEXTS: WindowTexts<Texts> = {
  english,
  spanish: async () => (await import('./spanish')).spanish,
};
