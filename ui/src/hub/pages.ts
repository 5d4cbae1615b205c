// The hub's pages in sidebar order. Group 5 sits at the bottom of the sidebar.
import type { IconName } from '../design/icons';

export const HUB_PAGES = [
  { key: 'home', group: 1, icon: 'home' },
  { key: 'tasks', group: 2, icon: 'tasks' },
  { key: 'reminders', group: 2, icon: 'bell' },
  { key: 'notes', group: 2, icon: 'notes' },
  { key: 'documents', group: 2, icon: 'file' },
  { key: 'recordings', group: 2, icon: 'record' },
  { key: 'insights', group: 2, icon: 'insights' },
  { key: 'dictionary', group: 3, icon: 'dictionary' },
  { key: 'snippets', group: 3, icon: 'snippets' },
  { key: 'mail', group: 3, icon: 'mail' },
  { key: 'cloud', group: 4, icon: 'cloud' },
  { key: 'settings', group: 5, icon: 'settings' },
  { key: 'commands', group: 5, icon: 'commands' },
] as const satisfies readonly { key: string; group: number; icon: IconName }[];

export type HubPageKey = (typeof HUB_PAGES)[number]['key'];

export const START_PAGE: HubPageKey = 'home';

// The page shown is a plain text: the core may ask for a page the hub does not have.
export function isHubPageKey(key: string): key is HubPageKey {
  return HUB_PAGES.some((page) => page.key === key);
}

export interface PageGroup {
  group: number;
  pages: (typeof HUB_PAGES)[number][];
}

export function pageGroups(): PageGroup[] {
  const groups: PageGroup[] = [];
  for (const page of HUB_PAGES) {
    const last = groups[groups.length - 1];
    if (last && last.group === page.group) last.pages.push(page);
    else groups.push({ group: page.group, pages: [page] });
  }
  return groups;
}

// The flexible space that pushes the last group to the bottom goes before this group.
export const BOTTOM_GROUP = 5;
