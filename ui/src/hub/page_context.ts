// What the hub's root hands the page it shows, in a module of its own so that the pages and the view
// that picks among them never import each other.
import type { PermissionStatus, Settings } from '../bridge/types';
import type { LaunchValues } from '../shared/settings_choices';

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
