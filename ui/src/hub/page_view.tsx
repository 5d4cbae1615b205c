import type { ReactNode } from 'react';

import type { PermissionStatus, Settings } from '../bridge/types';
import type { LaunchValues } from '../shared/settings_choices';
import { isHubPageKey, type HubPageKey } from './pages';
import { PlaceholderPage } from './placeholder/placeholder_page';

// A history filter asked for by the bar; a new object per request, so the same tag asked twice is
// applied twice.
export interface RequestedHistory {
  tag: string | null;
  query: string | null;
}

export interface RequestedTemplate {
  templateId: number;
}

// Everything the root hands its pages; each page takes the part it needs.
export interface PageContext {
  settings: Settings;
  onChange: (settings: Settings) => void;
  status: PermissionStatus;
  refresh: () => void;
  launchSettings: LaunchValues;
  requestedHistory: RequestedHistory | null;
  requestedTemplate: RequestedTemplate | null;
  onOpenTasks: () => void;
  onOpenCommands: () => void;
  onOpenCloud: () => void;
}

// Each page's view. Until a page is built it shows its placeholder.
const PAGE_VIEWS: Record<HubPageKey, (context: PageContext) => ReactNode> = {
  home: () => <PlaceholderPage page="home" />,
  tasks: () => <PlaceholderPage page="tasks" />,
  reminders: () => <PlaceholderPage page="reminders" />,
  notes: () => <PlaceholderPage page="notes" />,
  documents: () => <PlaceholderPage page="documents" />,
  recordings: () => <PlaceholderPage page="recordings" />,
  insights: () => <PlaceholderPage page="insights" />,
  dictionary: () => <PlaceholderPage page="dictionary" />,
  snippets: () => <PlaceholderPage page="snippets" />,
  mail: () => <PlaceholderPage page="mail" />,
  cloud: () => <PlaceholderPage page="cloud" />,
  settings: () => <PlaceholderPage page="settings" />,
  commands: () => <PlaceholderPage page="commands" />,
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
