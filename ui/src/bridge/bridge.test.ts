// @vitest-environment jsdom
// The bridge over a stand-in for the window host's window.__nuvraBridge.
import { afterEach, describe, expect, it, vi } from 'vitest';

import * as commands from './commands';
import {
  holdSubscriptions,
  listenEvent,
  onDownloadProgress,
  onOpenHistory,
  onOpenPage,
  onOpenTemplate,
  onRecordingTranscriptReady,
  onSettingsChanged,
  type Release,
} from './events';
import { DEFAULT_SETTINGS, EMPTY_STATS, emptyMonthStats } from './fallbacks';
import { isInShell } from './invoke';
import type { HostBridge } from './shell/host_bridge';

type Handler = (payload: unknown) => void;

// A host whose unlisten takes effect only later, as a real host's round trip does.
function installHost() {
  const handlers = new Map<string, Set<Handler>>();
  const unlistens: ReturnType<typeof vi.fn>[] = [];
  const invoke = vi.fn<HostBridge['invoke']>(async () => null);
  const listen = vi.fn<HostBridge['listen']>(async (event, handler) => {
    if (!handlers.has(event)) handlers.set(event, new Set());
    handlers.get(event)!.add(handler);
    const unlisten = vi.fn(() => {
      setTimeout(() => handlers.get(event)!.delete(handler), 0);
    });
    unlistens.push(unlisten);
    return unlisten;
  });
  window.__nuvraBridge = { invoke, listen };
  return {
    invoke,
    listen,
    unlistens,
    emit(event: string, payload?: unknown) {
      for (const handler of [...(handlers.get(event) ?? [])]) handler(payload);
    },
  };
}

afterEach(() => {
  delete window.__nuvraBridge;
  vi.useRealTimers();
});

type Wrapper = (...values: unknown[]) => Promise<unknown>;
const wrapper = (name: string) => (commands as unknown as Record<string, Wrapper>)[name]!;

const sentBy = async (host: ReturnType<typeof installHost>, call: () => Promise<unknown>) => {
  host.invoke.mockClear();
  await call();
  expect(host.invoke).toHaveBeenCalledTimes(1);
  const [name, args] = host.invoke.mock.calls[0]!;
  // Entries, so that the key order is compared too.
  return { name, args: Object.entries(args) };
};

describe('argument objects', () => {
  const record = { ...DEFAULT_SETTINGS, display_name: 'Ana' };

  it.each<[string, () => Promise<unknown>, string, Record<string, unknown>]>([
    ['no arguments', () => commands.getTasks(), 'get_tasks', {}],
    ['the whole settings record', () => commands.setSettings(record), 'set_settings', { settings: record }],
    ['optional values as given', () => commands.addContact('Ana', null, '+34 600 000 000'), 'add_contact', { name: 'Ana', email: null, phone: '+34 600 000 000' }],
    ['a cleared due time', () => commands.setTaskDue(4, null), 'set_task_due', { id: 4, dueTs: null }],
    ['a query left out', () => commands.openHubAtHistory('work'), 'open_hub_at_history', { tag: 'work', query: null }],
    ['no language override', () => commands.restartApp(), 'restart_app', { languageOverride: null }],
    ['an empty new note', () => commands.addNote(), 'add_note', { text: '' }],
    ['the history page size', () => commands.getHistory(), 'get_history', { limit: 200 }],
    ['the cloud history page size', () => commands.getCloudHistory(), 'get_cloud_history', { limit: 50 }],
    ['a connection test', () => commands.runCloudAction('Reply with the single word: OK', null, null), 'run_cloud_action', { prompt: 'Reply with the single word: OK', system: null, attachmentPath: null }],
    ['a history search', () => commands.loadMoreHistory(null, 'milk', 6), 'load_more_history', { tag: null, query: 'milk', offset: 6 }],
    ['a list of misheard forms', () => commands.updateDictionaryEntry('Kovi', 'Kovi', ['covey', 'kobi']), 'update_dictionary_entry', { oldCorrect: 'Kovi', newCorrect: 'Kovi', mishears: ['covey', 'kobi'] }],
    ['a bulk generation', () => commands.bulkGenerateFromTemplate(3, [{ name: 'Ana' }], '{{name}}', '/tmp/out'), 'bulk_generate_from_template', { id: 3, rows: [{ name: 'Ana' }], filenamePattern: '{{name}}', destDir: '/tmp/out' }],
  ])('%s', async (_, call, name, args) => {
    const host = installHost();
    expect(await sentBy(host, call)).toEqual({ name, args: Object.entries(args) });
  });

  it('adds the page clock offset at the moment of the call, east of UTC negative', async () => {
    // The unit tests run in Europe/Madrid: UTC+1 in winter, UTC+2 in summer.
    const host = installHost();
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date('2025-01-15T12:00:00Z'));
    expect(await sentBy(host, () => commands.getStats())).toEqual({ name: 'get_stats', args: [['tzOffsetMinutes', -60]] });
    expect(await sentBy(host, () => commands.getMonthlyStats(2025, 1))).toEqual({
      name: 'get_monthly_stats',
      args: [['year', 2025], ['month', 1], ['tzOffsetMinutes', -60]],
    });
    vi.setSystemTime(new Date('2025-07-15T12:00:00Z'));
    expect(await sentBy(host, () => commands.setTzOffset())).toEqual({ name: 'set_tz_offset', args: [['tzOffsetMinutes', -120]] });
  });
});

// Every wrapper by what it answers when its call fails.
const ANSWERS_NOTHING = [
  'setSettings', 'requestMicrophone', 'openSoundSettings', 'requestAccessibility', 'setTzOffset',
  'setAutostartEnabled', 'startOnboardingDownloads', 'downloadModel', 'forceRedownloadModel',
  'setHistoryTag', 'hubEscape', 'resizeOverlay', 'openHub', 'openHubAtHistory', 'openHubAtPage',
  'noteCardClosed', 'copyToClipboard', 'deleteCloudHistoryEntry', 'setCloudHistoryText',
  'clearCloudQuickEntryAttachment', 'openAnthropicUsage', 'discardPendingReminder', 'discardPendingEmail',
  'discardPendingWhatsapp', 'discardPendingDictionaryEntry', 'discardPendingSnippet', 'confirmPendingReminder',
  'setHistoryText', 'deleteHistoryEntry', 'clearHistory', 'addDictionaryEntry', 'updateDictionaryEntry',
  'removeDictionaryEntry', 'addSnippet', 'updateSnippet', 'removeSnippet', 'addContact', 'updateContact',
  'removeContact', 'removeNote', 'setTaskDone', 'editTask',
  'removeTask', 'reorderTask', 'setTaskDue', 'setTaskRecurrence', 'acknowledgeReminder', 'previewDocument',
  'focusDocumentPreview', 'unfocusDocumentPreview', 'clearCloudHistory', 'setCloudHistoryTag',
  'dismissCloudAction', 'openCloudProviderKeyPage', 'openCloudProviderAccountPage', 'openCloudProviderDocs',
  'openGeminiRateLimits', 'openOpenaiUsage', 'openCloudQuickEntry', 'closeCloudQuickEntry',
  'retryCloudInstruction', 'resolveCloudAsk',
];
const ANSWERS_EMPTY_LIST = [
  'getHistory', 'getTags', 'getDictionary', 'getSnippets', 'getContacts', 'getNotes', 'getTasks',
  'getRecordings', 'getDownloadStatus', 'getDocuments', 'getTemplates', 'getCloudHistory',
];
const ANSWERS_NULL = [
  'addNote', 'addTask', 'stopRecording', 'getDocumentBytes', 'importBulkCsv', 'pickBulkOutputFolder',
  'bulkGenerateFromTemplate', 'setCloudKey', 'deleteCloudKey', 'captureCloudQuickEntryScreenshot',
  'pickCloudQuickEntryFile',
];
const ANSWERS_FALSE = [
  'setSettingsConfirmed', 'isBluetoothMic', 'getAutostartEnabled', 'confirmPendingEmail',
  'confirmPendingDictionaryEntry', 'confirmPendingSnippet', 'startRecording', 'removeRecording',
  'exportRecording', 'renameDocument', 'removeDocument', 'renameTemplate', 'removeTemplate',
  'openBulkOutputFolder', 'sendCloudQuickEntry', 'updateNote', 'setNoteTitle', 'setNoteTag',
];
const failedFile = { outcome: 'Failed', value: 'Unknown' };
const failedCloud = { status: 'failed', code: 'provider_error', retry_id: null, needs_settings: false };
const ANSWERS_VALUE: Record<string, [unknown[], unknown]> = {
  getLanguage: [[], 'english'],
  platform: [[], 'macos'],
  getSettings: [[], DEFAULT_SETTINGS],
  getStatus: [[], { accessibility: false, microphone: false }],
  getStats: [[], EMPTY_STATS],
  getMonthlyStats: [[2024, 2], emptyMonthStats(2024, 2)],
  getRecordingStatus: [[], { active: false, started_ts: null }],
  loadMoreHistory: [['work', null, 12], { kind: 'history', tag: 'work', query: null, items: [], more: 0 }],
  addDocument: [[], failedFile],
  addTemplate: [[], failedFile],
  addTemplateFromText: [['Letter', 'Dear {{name}}'], failedFile],
  generateFromTemplate: [[1, {}], failedFile],
  fillTemplateText: [[1, {}], failedFile],
  cloudKeyStatus: [['gemini'], { has_key: false, hint: null }],
  cloudDefaultModel: [['gemini'], ''],
  runCloudAction: [['Say OK', null, null], failedCloud],
  retryCloudAction: [[7], failedCloud],
};
// Told by its own tests below: the reason the card shows.
const ANSWERS_REASON = ['confirmPendingWhatsapp'];
const PASSES_FAILURE = ['getStorageIssues', 'resetStorageIssue', 'retryStorageIssue', 'resetAllLocalData', 'restartApp'];

const FALLBACKS: [string, unknown[], unknown][] = [
  ...ANSWERS_NOTHING.map((name): [string, unknown[], unknown] => [name, [], undefined]),
  ...ANSWERS_EMPTY_LIST.map((name): [string, unknown[], unknown] => [name, [], []]),
  ...ANSWERS_NULL.map((name): [string, unknown[], unknown] => [name, [], null]),
  ...ANSWERS_FALSE.map((name): [string, unknown[], unknown] => [name, [], false]),
  ...Object.entries(ANSWERS_VALUE).map(([name, [args, value]]): [string, unknown[], unknown] => [name, args, value]),
];

describe('fallbacks', () => {
  it('classifies every wrapper exactly once', () => {
    const classified = [...FALLBACKS.map(([name]) => name), ...ANSWERS_REASON, ...PASSES_FAILURE].sort();
    const all = Object.entries(commands)
      .filter(([name, value]) => typeof value === 'function' && name !== 'argumentKeys')
      .map(([name]) => name)
      .sort();
    expect(classified).toEqual(all);
  });

  it.each(FALLBACKS)('%s answers its fallback when the core rejects the call', async (name, args, fallback) => {
    const host = installHost();
    host.invoke.mockRejectedValue('store is locked');
    expect(await wrapper(name)(...args)).toEqual(fallback);
  });

  it.each(FALLBACKS)('%s answers its fallback outside the window host', async (name, args, fallback) => {
    expect(isInShell()).toBe(false);
    expect(await wrapper(name)(...args)).toEqual(fallback);
  });

  it.each(PASSES_FAILURE)('%s passes the core rejection on', async (name) => {
    const host = installHost();
    host.invoke.mockRejectedValue('some local data could not be removed');
    await expect(wrapper(name)('notes')).rejects.toBe('some local data could not be removed');
  });

  it.each(PASSES_FAILURE)('%s rejects outside the window host', async (name) => {
    await expect(wrapper(name)('notes')).rejects.toBeInstanceOf(Error);
  });

  it.each(ANSWERS_NOTHING)('%s passes no answer on', async (name) => {
    const host = installHost();
    host.invoke.mockResolvedValue(true);
    expect(await wrapper(name)()).toBeUndefined();
  });

  it('answers fresh copies, so a page that changes one cannot change the next', async () => {
    const settings = await commands.getSettings();
    settings.display_name = 'Ana';
    const stats = await commands.getStats();
    stats.heatmap_words[0] = 5;
    expect((await commands.getSettings()).display_name).toBe('');
    expect((await commands.getStats()).heatmap_words[0]).toBe(0);
    expect(DEFAULT_SETTINGS.display_name).toBe('');
    expect(EMPTY_STATS.heatmap_words[0]).toBe(0);
  });

  it('answers what the core answers when the call succeeds', async () => {
    const host = installHost();
    const task = { id: 0, text: 'Milk', done: false, created_ts: 1, due_ts: null, acknowledged: false, recurrence: null };
    host.invoke.mockResolvedValue(task);
    expect(await commands.addTask('Milk')).toEqual(task);
    host.invoke.mockResolvedValue(['b', 'a']);
    expect(await commands.getTags()).toEqual(['b', 'a']);
  });
});

describe('settings written through the confirming wrapper', () => {
  it('answers true when the core accepts the record and false when it rejects it', async () => {
    const host = installHost();
    host.invoke.mockResolvedValue(null);
    expect(await commands.setSettingsConfirmed(DEFAULT_SETTINGS)).toBe(true);
    host.invoke.mockRejectedValue('invalid args `settings` for command `set_settings`');
    expect(await commands.setSettingsConfirmed(DEFAULT_SETTINGS)).toBe(false);
    expect(host.invoke).toHaveBeenLastCalledWith('set_settings', { settings: DEFAULT_SETTINGS });
  });
});

describe('confirming a WhatsApp message', () => {
  it.each<[string, unknown, string]>([
    ['the core text', 'Ingresa un número de teléfono primero', 'Ingresa un número de teléfono primero'],
    ['an object without text', { code: 'unknown' }, "Couldn't send"],
    ['a failure of the host', new Error('test host: 504'), "Couldn't send"],
    ['an empty text', '', "Couldn't send"],
  ])('shows %s on failure', async (_, rejection, shown) => {
    const host = installHost();
    host.invoke.mockRejectedValue(rejection);
    expect(await commands.confirmPendingWhatsapp('', 'hola')).toBe(shown);
  });

  it('answers its own text outside the window host', async () => {
    expect(await commands.confirmPendingWhatsapp('+34 600 000 000', 'hola')).toBe("Couldn't send");
  });

  it('answers null when the message went out', async () => {
    installHost();
    expect(await commands.confirmPendingWhatsapp('+34 600 000 000', 'hola')).toBeNull();
  });
});

describe('event subscriptions', () => {
  it('delivers payloads until released, and a release cuts the handler off at once', async () => {
    const host = installHost();
    const heard: unknown[] = [];
    const release = await listenEvent('kovi://flowbar/state', (payload) => heard.push(payload));
    expect(host.listen).toHaveBeenCalledWith('kovi://flowbar/state', expect.any(Function));
    host.emit('kovi://flowbar/state', { state: 'recording' });
    release();
    // The host has not forgotten the subscription yet; the page must hear nothing more all the same.
    host.emit('kovi://flowbar/state', { state: 'idle' });
    release();
    expect(heard).toEqual([{ state: 'recording' }]);
    expect(host.unlistens[0]).toHaveBeenCalledTimes(1);
  });

  it('resolves with a release that does nothing when subscribing fails', async () => {
    const host = installHost();
    host.listen.mockRejectedValue(new Error('refused'));
    const release = await listenEvent('kovi://hub/open-page', () => {});
    expect(() => release()).not.toThrow();
  });

  it.each<[string, (handler: (...values: unknown[]) => void) => Promise<Release>]>([
    ['onOpenHistory', onOpenHistory],
    ['onOpenPage', onOpenPage],
    ['onOpenTemplate', onOpenTemplate],
    ['onSettingsChanged', onSettingsChanged],
    ['onDownloadProgress', onDownloadProgress],
    ['onRecordingTranscriptReady', onRecordingTranscriptReady],
  ])('%s resolves with a release that does nothing outside the window host', async (_, subscribe) => {
    const release = await subscribe(() => {});
    expect(() => release()).not.toThrow();
  });

  const status = { kind: 'asr_small', filename: 'ggml-small.bin', exists: false, downloading: true, bytes_downloaded: 10, total_bytes: 100, error: null, corrupted: false };
  it.each<[string, (handler: (...values: unknown[]) => void) => Promise<Release>, string, unknown, unknown[][]]>([
    ['open-history', onOpenHistory, 'kovi://hub/open-history', { tag: 'work', query: null }, [['work', null]]],
    ['open-history with a search', onOpenHistory, 'kovi://hub/open-history', { tag: null, query: 'milk' }, [[null, 'milk']]],
    ['open-page', onOpenPage, 'kovi://hub/open-page', { page: 'tasks' }, [['tasks']]],
    ['open-page without a page', onOpenPage, 'kovi://hub/open-page', null, []],
    ['open-template', onOpenTemplate, 'kovi://hub/open-template', { template_id: 4 }, [[4]]],
    ['settings-changed', onSettingsChanged, 'kovi://hub/settings-changed', null, [[]]],
    ['download-progress', onDownloadProgress, 'kovi://hub/download-progress', status, [[status]]],
    ['recording-transcript-ready', onRecordingTranscriptReady, 'kovi://hub/recording-transcript-ready', { recording_id: 9 }, [[9]]],
  ])('%s hands the handler its payload fields', async (_, subscribe, event, payload, calls) => {
    const host = installHost();
    const handler = vi.fn();
    await subscribe(handler);
    host.emit(event, payload);
    expect(handler.mock.calls).toEqual(calls);
  });

  it('leaves no listener behind when a component goes before its subscriptions resolve', async () => {
    const host = installHost();
    const heard = vi.fn();
    const early = await listenEvent('kovi://flowbar/status', heard);
    // The next subscription is still on its way when the component goes.
    let finishSubscribing!: () => void;
    const subscribed = new Promise<void>((resolve) => (finishSubscribing = resolve));
    const listen = host.listen.getMockImplementation()!;
    host.listen.mockImplementation(async (event, handler) => {
      await subscribed;
      return listen(event, handler);
    });
    const cleanup = holdSubscriptions([Promise.resolve(early), listenEvent('kovi://flowbar/summary', heard)]);
    await Promise.resolve();
    cleanup();
    finishSubscribing();
    await vi.waitFor(() => expect(host.unlistens).toHaveLength(2));
    await vi.waitFor(() => expect(host.unlistens[1]).toHaveBeenCalledTimes(1));
    expect(host.unlistens[0]).toHaveBeenCalledTimes(1);
    host.emit('kovi://flowbar/status', { text: 'late', ok: true });
    host.emit('kovi://flowbar/summary', { heading: 'List', text: 'late' });
    expect(heard).not.toHaveBeenCalled();
  });
});
