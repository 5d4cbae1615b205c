import type { ReactNode } from 'react';

import { CloudPage } from './cloud/cloud_page';
import { CommandsPage } from './commands/commands_page';
import { DictionaryPage } from './dictionary/dictionary_page';
import { DocumentsPage } from './documents/documents_page';
import { HomePage } from './home/home_page';
import { InsightsPage } from './insights/insights_page';
import { MailPage } from './mail/mail_page';
import { NotesPage } from './notes/notes_page';
import type { PageContext } from './page_context';
import { isHubPageKey, type HubPageKey } from './pages';
import { RecordingsPage } from './recordings/recordings_page';
import { RemindersPage } from './reminders/reminders_page';
import { SettingsPage } from './settings/settings_page';
import { SnippetsPage } from './snippets/snippets_page';
import { TasksPage } from './tasks/tasks_page';

// Each page's view, given what it needs of the root's context.
const PAGE_VIEWS: Record<HubPageKey, (context: PageContext) => ReactNode> = {
  home: (context) => (
    <HomePage displayName={context.settings.display_name} onOpenTasks={context.onOpenTasks} requestedTag={context.requestedHistory} />
  ),
  tasks: (context) => <TasksPage onOpenCommands={context.onOpenCommands} />,
  reminders: (context) => <RemindersPage onOpenCommands={context.onOpenCommands} />,
  notes: (context) => <NotesPage onOpenCommands={context.onOpenCommands} />,
  documents: (context) => <DocumentsPage context={context} />,
  recordings: (context) => (
    <RecordingsPage
      recordingRetention={context.settings.recording_retention}
      recordingTranscriptionEnabled={context.settings.recording_transcription_enabled}
      onOpenCommands={context.onOpenCommands}
    />
  ),
  insights: () => <InsightsPage />,
  dictionary: (context) => <DictionaryPage onOpenCommands={context.onOpenCommands} />,
  snippets: (context) => <SnippetsPage onOpenCommands={context.onOpenCommands} />,
  mail: (context) => (
    <MailPage settings={context.settings} onChange={context.onChange} onOpenCommands={context.onOpenCommands} />
  ),
  cloud: (context) => <CloudPage {...context} />,
  settings: (context) => <SettingsPage {...context} />,
  commands: ({ onOpenCloud }) => <CommandsPage onOpenCloud={onOpenCloud} />,
};

// The shown page; nothing for a key the hub has no page for. Keyed by the page, so a switch discards
// the previous page with all its local state and polls.
export function PageView({ page, context }: { page: string; context: PageContext }) {
  if (!isHubPageKey(page)) return null;
  return <PageSlot key={page} render={PAGE_VIEWS[page]} context={context} />;
}

function PageSlot({ render, context }: { render: (context: PageContext) => ReactNode; context: PageContext }) {
  return <>{render(context)}</>;
}
