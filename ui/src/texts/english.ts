// The English dictionary: every text of both pages, by section and key, as written for a Mac keyboard
// (see key_names.ts for the Windows key names).
import { cloud } from './english/cloud';
import { cloudErrors } from './english/cloud_errors';
import { comingSoon } from './english/coming_soon';
import { dictionary } from './english/dictionary';
import { documents } from './english/documents';
import { downloader } from './english/downloader';
import { home } from './english/home';
import { insights } from './english/insights';
import { mail } from './english/mail';
import { notes } from './english/notes';
import { onboarding } from './english/onboarding';
import { overlay } from './english/overlay';
import { recordings } from './english/recordings';
import { reminders } from './english/reminders';
import { settings } from './english/settings';
import { sidebar } from './english/sidebar';
import { snippets } from './english/snippets';
import { tasks } from './english/tasks';
import { templates } from './english/templates';

export const english = {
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
