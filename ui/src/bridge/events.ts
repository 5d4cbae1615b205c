// Subscriptions to the core's events, and the hub's six subscriptions.
import type {
  ModelDownloadStatus,
  OpenHistoryPayload,
  OpenPagePayload,
  OpenTemplatePayload,
  RecordingTranscriptReadyPayload,
} from './types';

// Ends a subscription. Calling it again does nothing.
export type Release = () => void;

export const HUB_EVENTS = {
  openHistory: 'kovi://hub/open-history',
  openPage: 'kovi://hub/open-page',
  openTemplate: 'kovi://hub/open-template',
  settingsChanged: 'kovi://hub/settings-changed',
  downloadProgress: 'kovi://hub/download-progress',
  recordingTranscriptReady: 'kovi://hub/recording-transcript-ready',
} as const;

// The bar window's events (the bar page subscribes to each through listenEvent).
export const FLOWBAR_EVENTS = {
  state: 'kovi://flowbar/state',
  waveform: 'kovi://audio/waveform',
  status: 'kovi://flowbar/status',
  statusClear: 'kovi://flowbar/status_clear',
  settings: 'kovi://flowbar/settings',
  typedArmed: 'kovi://flowbar/typed-armed',
  globalEscape: 'kovi://flowbar/global_escape',
  pullup: 'kovi://flowbar/pullup',
  reminderConfirm: 'kovi://flowbar/reminder_confirm',
  emailConfirm: 'kovi://flowbar/email_confirm',
  whatsappConfirm: 'kovi://flowbar/whatsapp_confirm',
  dictionaryConfirm: 'kovi://flowbar/dictionary_confirm',
  snippetConfirm: 'kovi://flowbar/snippet_confirm',
  quickEntryToggle: 'kovi://flowbar/cloud_quick_entry_toggle',
  quickEntryResult: 'kovi://flowbar/cloud_quick_entry_result',
  noteConfirm: 'kovi://flowbar/note_confirm',
  recordingPreview: 'kovi://flowbar/recording_preview',
  documentPreview: 'kovi://flowbar/document_preview',
  summary: 'kovi://flowbar/summary',
  cloudFailure: 'kovi://flowbar/cloud_failure',
  cloudFailureClear: 'kovi://flowbar/cloud_failure_clear',
  cloudAsk: 'kovi://flowbar/cloud_ask',
  reminder: 'kovi://flowbar/reminder',
} as const;

const nothingToRelease: Release = () => {};

// Subscribes `handler` to the event `name`, whatever window it was sent to, and resolves with the
// release. A subscription that fails (no window host, a refusing host) resolves with a release that
// does nothing, so a page mounts without the event. A release stops delivery at once, before the
// host has forgotten the subscription: an event already on its way is not handed over.
export async function listenEvent<T = unknown>(name: string, handler: (payload: T) => void): Promise<Release> {
  let unlisten: () => unknown;
  let active = true;
  try {
    const { listen } = await import('./shell/event');
    unlisten = await listen<T>(name, (payload) => {
      if (active) handler(payload);
    });
  } catch {
    return nothingToRelease;
  }
  return () => {
    if (!active) return;
    active = false;
    try {
      // The host may answer the unlisten with a promise; its failure changes nothing for the page.
      void Promise.resolve(unlisten()).catch(() => {});
    } catch {
      // Nothing more to do: the handler is already cut off.
    }
  };
}

// The payload as an object, or null when the event carried none (or something unexpected).
function fieldsOf<T extends object>(payload: unknown): Partial<T> | null {
  return typeof payload === 'object' && payload !== null ? (payload as Partial<T>) : null;
}

// The bar asked to show the dictation history, filtered by tag or by a search text.
export function onOpenHistory(handler: (tag: string | null, query: string | null) => void): Promise<Release> {
  return listenEvent(HUB_EVENTS.openHistory, (payload) => {
    const fields = fieldsOf<OpenHistoryPayload>(payload);
    handler(fields?.tag ?? null, fields?.query ?? null);
  });
}

// The bar asked to show a hub page ("tasks", "reminders", "notes", "cloud", …).
export function onOpenPage(handler: (page: string) => void): Promise<Release> {
  return listenEvent(HUB_EVENTS.openPage, (payload) => {
    const page = fieldsOf<OpenPagePayload>(payload)?.page;
    if (typeof page === 'string') handler(page);
  });
}

// A spoken command asked to fill out a stored template.
export function onOpenTemplate(handler: (templateId: number) => void): Promise<Release> {
  return listenEvent(HUB_EVENTS.openTemplate, (payload) => {
    const id = fieldsOf<OpenTemplatePayload>(payload)?.template_id;
    if (typeof id === 'number') handler(id);
  });
}

// The core changed the settings without the hub (a spoken tier change); the hub reads them again.
export function onSettingsChanged(handler: () => void): Promise<Release> {
  return listenEvent(HUB_EVENTS.settingsChanged, () => handler());
}

// Progress, end or corruption of a model download, for every catalogue model.
export function onDownloadProgress(handler: (status: ModelDownloadStatus) => void): Promise<Release> {
  return listenEvent(HUB_EVENTS.downloadProgress, (payload) => {
    const status = fieldsOf<ModelDownloadStatus>(payload);
    if (status) handler(status as ModelDownloadStatus);
  });
}

// A recording's transcript has been stored.
export function onRecordingTranscriptReady(handler: (recordingId: number) => void): Promise<Release> {
  return listenEvent(HUB_EVENTS.recordingTranscriptReady, (payload) => {
    const id = fieldsOf<RecordingTranscriptReadyPayload>(payload)?.recording_id;
    if (typeof id === 'number') handler(id);
  });
}

// For a component that subscribes when it mounts: holds the pending subscriptions and answers the
// clean-up for its unmount, which releases every subscription that has resolved and marks the rest to
// be released as soon as they resolve, so no listener outlives the component.
export function holdSubscriptions(pending: Promise<Release>[]): () => void {
  let gone = false;
  const held: Release[] = [];
  for (const subscription of pending) {
    void subscription.then((release) => {
      if (gone) release();
      else held.push(release);
    });
  }
  return () => {
    gone = true;
    for (const release of held.splice(0)) release();
  };
}
