// The Spanish dictionary; its type is the English one, so both hold the same sections, keys and
// template signatures.
import type { english } from './english';
import { cloud } from './spanish/cloud';
import { cloudErrors } from './spanish/cloud_errors';
import { comingSoon } from './spanish/coming_soon';
import { dictionary } from './spanish/dictionary';
import { documents } from './spanish/documents';
import { downloader } from './spanish/downloader';
import { home } from './spanish/home';
import { insights } from './spanish/insights';
import { mail } from './spanish/mail';
import { notes } from './spanish/notes';
import { onboarding } from './spanish/onboarding';
import { overlay } from './spanish/overlay';
import { recordings } from './spanish/recordings';
import { reminders } from './spanish/reminders';
import { settings } from './spanish/settings';
import { sidebar } from './spanish/sidebar';
import { snippets } from './spanish/snippets';
import { tasks } from './spanish/tasks';
import { templates } from './spanish/templates';

export const spanish: typeof english = {
  sidebar,
  home,
  overlay,
  settings,
  cloud,
  cloudErrors,
  tasks,
  reminders,
  dictionary,
  snippets,
  mail,
  recordings,
  insights,
  notes,
  onboarding,
  comingSoon,
  documents,
  templates,
  downloader,
};
