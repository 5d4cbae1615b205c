// One asynchronous wrapper per core command: the only way the pages call the core. A wrapper's
// parameters are the command's argument values in the order of its keys below; it answers the core's
// answer, or, when the call fails for any reason (the core's rejection, a refused argument, no window
// host), a fixed fallback, and shows or logs nothing. Five wrappers pass the failure on instead, since
// the page must show it: getStorageIssues, resetStorageIssue, retryStorageIssue, resetAllLocalData and
// restartApp.
import {
  CLOUD_HISTORY_PAGE_SIZE,
  DEFAULT_SETTINGS,
  EMPTY_STATS,
  HISTORY_PAGE_SIZE,
  emptyMonthStats,
} from './fallbacks';
import { invokeCommand } from './invoke';
import type {
  BulkCsvImport,
  BulkGenerationResult,
  CloudActionResult,
  CloudAskChoice,
  CloudHistoryItem,
  CloudKeyStatus,
  CloudProvider,
  ContactEntry,
  DictionaryEntry,
  DocumentEntry,
  FileOutcome,
  HistoryEntry,
  Language,
  ListPage,
  ModelDownloadStatus,
  ModelKind,
  MonthlyStats,
  Note,
  PermissionStatus,
  Platform,
  QuickEntryAttachment,
  RecordingItem,
  RecordingPreview,
  Recurrence,
  Settings,
  SnippetEntry,
  StatsSummary,
  StorageIssue,
  TaskItem,
  TemplateEntry,
  TextMap,
} from './types';

// The argument keys of every command the pages call, in the order the wrappers take their values. A
// key ending in "?" is optional: always sent, as null when absent. The wrappers build their argument
// objects from this table alone, and a unit test holds it against the core's own command table.
export const COMMAND_ARGUMENTS = {
  // Dictation engine
  get_settings: [],
  set_settings: ['settings'],
  request_microphone: [],
  reset_storage_issue: ['store'],
  retry_storage_issue: ['store'],
  // Application shell
  get_language: [],
  platform: [],
  is_bluetooth_mic: [],
  open_sound_settings: [],
  request_accessibility: [],
  get_status: [],
  get_stats: ['tzOffsetMinutes'],
  set_tz_offset: ['tzOffsetMinutes'],
  get_autostart_enabled: [],
  set_autostart_enabled: ['enabled'],
  restart_app: ['languageOverride?'],
  start_onboarding_downloads: [],
  download_model: ['kind'],
  force_redownload_model: ['kind'],
  get_download_status: [],
  get_storage_issues: [],
  reset_all_local_data: [],
  set_history_tag: ['tsUnix', 'text', 'tag?'],
  hub_escape: [],
  resize_overlay: ['width', 'height'],
  open_hub: [],
  open_hub_at_history: ['tag?', 'query?'],
  open_hub_at_page: ['page'],
  note_card_closed: [],
  copy_to_clipboard: ['text'],
  delete_cloud_history_entry: ['id'],
  set_cloud_history_text: ['id', 'text'],
  clear_cloud_quick_entry_attachment: [],
  open_anthropic_usage: [],
  // Confirmation cards
  confirm_pending_reminder: ['text', 'dueTs'],
  discard_pending_reminder: [],
  confirm_pending_email: ['toEmail', 'subject', 'body'],
  discard_pending_email: [],
  confirm_pending_whatsapp: ['toPhone', 'body'],
  discard_pending_whatsapp: [],
  confirm_pending_dictionary_entry: ['mishear', 'correct'],
  discard_pending_dictionary_entry: [],
  confirm_pending_snippet: ['trigger', 'expansion'],
  discard_pending_snippet: [],
  // Personal records
  get_history: ['limit'],
  load_more_history: ['tag?', 'query?', 'offset'],
  get_tags: [],
  set_history_text: ['tsUnix', 'text', 'newText'],
  delete_history_entry: ['tsUnix', 'text'],
  clear_history: [],
  get_monthly_stats: ['year', 'month', 'tzOffsetMinutes'],
  get_dictionary: [],
  add_dictionary_entry: ['correct', 'mishears'],
  update_dictionary_entry: ['oldCorrect', 'newCorrect', 'mishears'],
  remove_dictionary_entry: ['correct'],
  get_snippets: [],
  add_snippet: ['trigger', 'expansion'],
  update_snippet: ['oldTrigger', 'newTrigger', 'expansion'],
  remove_snippet: ['trigger'],
  get_contacts: [],
  add_contact: ['name', 'email?', 'phone?'],
  update_contact: ['oldName', 'newName', 'email?', 'phone?'],
  remove_contact: ['name'],
  get_notes: [],
  add_note: ['text'],
  update_note: ['id', 'text'],
  set_note_title: ['id', 'title'],
  set_note_tag: ['id', 'tag?'],
  remove_note: ['id'],
  get_tasks: [],
  add_task: ['text'],
  set_task_done: ['id', 'done'],
  edit_task: ['id', 'text'],
  remove_task: ['id'],
  reorder_task: ['id', 'newIndex'],
  set_task_due: ['id', 'dueTs?'],
  set_task_recurrence: ['id', 'recurrence?'],
  acknowledge_reminder: ['id'],
  get_recordings: [],
  start_recording: [],
  stop_recording: [],
  get_recording_status: [],
  remove_recording: ['id'],
  export_recording: ['id'],
  // Documents and templates
  get_documents: [],
  add_document: [],
  rename_document: ['id', 'name'],
  remove_document: ['id'],
  get_document_bytes: ['id'],
  preview_document: ['id'],
  focus_document_preview: [],
  unfocus_document_preview: [],
  get_templates: [],
  add_template: [],
  add_template_from_text: ['name', 'content'],
  rename_template: ['id', 'name'],
  remove_template: ['id'],
  generate_from_template: ['id', 'values'],
  fill_template_text: ['id', 'values'],
  import_bulk_csv: ['id'],
  pick_bulk_output_folder: [],
  bulk_generate_from_template: ['id', 'rows', 'filenamePattern', 'destDir'],
  open_bulk_output_folder: ['destDir'],
  // Cloud history
  get_cloud_history: ['limit'],
  clear_cloud_history: [],
  set_cloud_history_tag: ['id', 'tag?'],
  // Cloud actions
  run_cloud_action: ['prompt', 'system?', 'attachmentPath?'],
  retry_cloud_action: ['id'],
  dismiss_cloud_action: ['id'],
  cloud_default_model: ['provider'],
  // Provider keys and pages
  cloud_key_status: ['provider'],
  set_cloud_key: ['provider', 'key'],
  delete_cloud_key: ['provider'],
  open_cloud_provider_key_page: ['provider'],
  open_cloud_provider_account_page: ['provider'],
  open_cloud_provider_docs: ['provider'],
  open_gemini_rate_limits: [],
  open_openai_usage: [],
  // Quick entry and cloud instructions
  open_cloud_quick_entry: [],
  close_cloud_quick_entry: [],
  send_cloud_quick_entry: ['instruction', 'memory?'],
  capture_cloud_quick_entry_screenshot: [],
  pick_cloud_quick_entry_file: [],
  retry_cloud_instruction: ['id'],
  resolve_cloud_ask: ['instruction', 'choice'],
} as const satisfies Record<string, readonly string[]>;

export type CommandName = keyof typeof COMMAND_ARGUMENTS;

export interface ArgumentKey {
  key: string;
  optional: boolean;
}

// The argument keys of a command, in order.
export function argumentKeys(name: CommandName): ArgumentKey[] {
  return COMMAND_ARGUMENTS[name].map((entry: string) =>
    entry.endsWith('?') ? { key: entry.slice(0, -1), optional: true } : { key: entry, optional: false },
  );
}

// The one argument the wrappers fill in themselves: the page clock's offset at the moment of the
// call, in minutes from local time to UTC (UTC+1 gives -60), as the browser's Date reports it.
const CLOCK_OFFSET_KEY = 'tzOffsetMinutes';

function argumentsOf(name: CommandName, values: unknown[]): Record<string, unknown> {
  const args: Record<string, unknown> = {};
  let next = 0;
  for (const { key } of argumentKeys(name)) {
    if (key === CLOCK_OFFSET_KEY) {
      args[key] = new Date().getTimezoneOffset();
      continue;
    }
    const value = values[next++];
    // Every key is sent: an absent value goes as null.
    args[key] = value === undefined ? null : value;
  }
  return args;
}

function send<T>(name: CommandName, ...values: unknown[]): Promise<T> {
  return invokeCommand<T>(name, argumentsOf(name, values));
}

async function orElse<T>(call: Promise<T>, fallback: () => NoInfer<T>): Promise<T> {
  try {
    return await call;
  } catch {
    return fallback();
  }
}

// For the commands whose answer the pages do not use: drops it, and swallows the failure.
async function quietly(call: Promise<unknown>): Promise<void> {
  try {
    await call;
  } catch {
    // The page learns nothing of it, by design.
  }
}

const noList = <T>(): T[] => [];
const none = (): null => null;
const no = (): boolean => false;

function failedFileOutcome<T>(): FileOutcome<T> {
  return { outcome: 'Failed', value: 'Unknown' };
}

// A failed call shows as a provider problem that cannot be retried.
function failedCloudAction(): CloudActionResult {
  return { status: 'failed', code: 'provider_error', retry_id: null, needs_settings: false };
}

// --- Dictation engine -------------------------------------------------------------------------------

export async function getSettings(): Promise<Settings> {
  return orElse(send<Settings>('get_settings'), () => ({ ...DEFAULT_SETTINGS }));
}

// For ordinary edits: the page keeps its new value whatever the core makes of it.
export async function setSettings(settings: Settings): Promise<void> {
  return quietly(send('set_settings', settings));
}

// For the writes that restart afterwards: true when the core accepted and kept the record.
export async function setSettingsConfirmed(settings: Settings): Promise<boolean> {
  return orElse(
    send('set_settings', settings).then(() => true),
    no,
  );
}

export async function requestMicrophone(): Promise<void> {
  return quietly(send('request_microphone'));
}

// Rejects with the core's reason; the storage banner shows it.
export async function resetStorageIssue(store: string): Promise<void> {
  await send('reset_storage_issue', store);
}

// Rejects with the core's reason; the storage banner shows it.
export async function retryStorageIssue(store: string): Promise<void> {
  await send('retry_storage_issue', store);
}

// --- Application shell ------------------------------------------------------------------------------

export async function getLanguage(): Promise<Language> {
  return orElse(send<Language>('get_language'), () => 'english' as const);
}

// "windows" inside the program; outside it every page takes its non-Windows branch.
export async function platform(): Promise<Platform> {
  return orElse(send<Platform>('platform'), () => 'macos');
}

export async function isBluetoothMic(): Promise<boolean> {
  return orElse(send<boolean>('is_bluetooth_mic'), no);
}

export async function openSoundSettings(): Promise<void> {
  return quietly(send('open_sound_settings'));
}

export async function requestAccessibility(): Promise<void> {
  return quietly(send('request_accessibility'));
}

export async function getStatus(): Promise<PermissionStatus> {
  return orElse(send<PermissionStatus>('get_status'), () => ({ accessibility: false, microphone: false }));
}

export async function getStats(): Promise<StatsSummary> {
  return orElse(send<StatsSummary>('get_stats'), () => structuredClone(EMPTY_STATS));
}

export async function setTzOffset(): Promise<void> {
  return quietly(send('set_tz_offset'));
}

export async function getAutostartEnabled(): Promise<boolean> {
  return orElse(send<boolean>('get_autostart_enabled'), no);
}

export async function setAutostartEnabled(enabled: boolean): Promise<void> {
  return quietly(send('set_autostart_enabled', enabled));
}

// On success the program ends and the promise never settles; a failure rejects with the core's
// reason, and the page makes its button usable again.
export async function restartApp(languageOverride: Language | null = null): Promise<void> {
  await send('restart_app', languageOverride);
}

export async function startOnboardingDownloads(): Promise<void> {
  return quietly(send('start_onboarding_downloads'));
}

export async function downloadModel(kind: ModelKind): Promise<void> {
  return quietly(send('download_model', kind));
}

export async function forceRedownloadModel(kind: ModelKind): Promise<void> {
  return quietly(send('force_redownload_model', kind));
}

export async function getDownloadStatus(): Promise<ModelDownloadStatus[]> {
  return orElse(send<ModelDownloadStatus[]>('get_download_status'), noList);
}

// Rejects on failure: the storage banner then keeps the list it had.
export async function getStorageIssues(): Promise<StorageIssue[]> {
  return send<StorageIssue[]>('get_storage_issues');
}

// Rejects with the core's reason: the reset dialog shows that it failed.
export async function resetAllLocalData(): Promise<void> {
  await send('reset_all_local_data');
}

export async function setHistoryTag(tsUnix: number, text: string, tag: string | null): Promise<void> {
  return quietly(send('set_history_tag', tsUnix, text, tag));
}

export async function hubEscape(): Promise<void> {
  return quietly(send('hub_escape'));
}

export async function resizeOverlay(width: number, height: number): Promise<void> {
  return quietly(send('resize_overlay', width, height));
}

export async function openHub(): Promise<void> {
  return quietly(send('open_hub'));
}

export async function openHubAtHistory(tag: string | null, query: string | null = null): Promise<void> {
  return quietly(send('open_hub_at_history', tag, query));
}

export async function openHubAtPage(page: string): Promise<void> {
  return quietly(send('open_hub_at_page', page));
}

export async function noteCardClosed(): Promise<void> {
  return quietly(send('note_card_closed'));
}

export async function copyToClipboard(text: string): Promise<void> {
  return quietly(send('copy_to_clipboard', text));
}

export async function deleteCloudHistoryEntry(id: number): Promise<void> {
  return quietly(send('delete_cloud_history_entry', id));
}

export async function setCloudHistoryText(id: number, text: string): Promise<void> {
  return quietly(send('set_cloud_history_text', id, text));
}

export async function clearCloudQuickEntryAttachment(): Promise<void> {
  return quietly(send('clear_cloud_quick_entry_attachment'));
}

export async function openAnthropicUsage(): Promise<void> {
  return quietly(send('open_anthropic_usage'));
}

// --- Confirmation cards -----------------------------------------------------------------------------

export async function confirmPendingReminder(text: string, dueTs: number): Promise<void> {
  return quietly(send('confirm_pending_reminder', text, dueTs));
}

export async function discardPendingReminder(): Promise<void> {
  return quietly(send('discard_pending_reminder'));
}

export async function confirmPendingEmail(toEmail: string, subject: string, body: string): Promise<boolean> {
  return orElse(send<boolean>('confirm_pending_email', toEmail, subject, body), no);
}

export async function discardPendingEmail(): Promise<void> {
  return quietly(send('discard_pending_email'));
}

// The text the card shows when sending failed, when the core gave none.
export const WHATSAPP_SEND_FAILED = "Couldn't send";

// Null when the message went to WhatsApp; otherwise the reason for the card: the core's own text, or
// WHATSAPP_SEND_FAILED when the failure carried no text (the host failed, or an empty reason).
export async function confirmPendingWhatsapp(toPhone: string, body: string): Promise<string | null> {
  try {
    await send('confirm_pending_whatsapp', toPhone, body);
    return null;
  } catch (error) {
    return typeof error === 'string' && error.trim() !== '' ? error : WHATSAPP_SEND_FAILED;
  }
}

export async function discardPendingWhatsapp(): Promise<void> {
  return quietly(send('discard_pending_whatsapp'));
}

export async function confirmPendingDictionaryEntry(mishear: string, correct: string): Promise<boolean> {
  return orElse(send<boolean>('confirm_pending_dictionary_entry', mishear, correct), no);
}

export async function discardPendingDictionaryEntry(): Promise<void> {
  return quietly(send('discard_pending_dictionary_entry'));
}

export async function confirmPendingSnippet(trigger: string, expansion: string): Promise<boolean> {
  return orElse(send<boolean>('confirm_pending_snippet', trigger, expansion), no);
}

export async function discardPendingSnippet(): Promise<void> {
  return quietly(send('discard_pending_snippet'));
}

// --- Personal records -------------------------------------------------------------------------------

export async function getHistory(limit: number = HISTORY_PAGE_SIZE): Promise<HistoryEntry[]> {
  return orElse(send<HistoryEntry[]>('get_history', limit), noList);
}

// A failed call answers an empty last page for the same filter, which ends the list.
export async function loadMoreHistory(tag: string | null, query: string | null, offset: number): Promise<ListPage> {
  return orElse(send<ListPage>('load_more_history', tag, query, offset), () => ({
    kind: 'history' as const,
    tag: tag ?? null,
    query: query ?? null,
    items: [],
    more: 0,
  }));
}

export async function getTags(): Promise<string[]> {
  return orElse(send<string[]>('get_tags'), noList);
}

export async function setHistoryText(tsUnix: number, text: string, newText: string): Promise<void> {
  return quietly(send('set_history_text', tsUnix, text, newText));
}

export async function deleteHistoryEntry(tsUnix: number, text: string): Promise<void> {
  return quietly(send('delete_history_entry', tsUnix, text));
}

export async function clearHistory(): Promise<void> {
  return quietly(send('clear_history'));
}

// `month` is 1 to 12; the month is the page clock's local one.
export async function getMonthlyStats(year: number, month: number): Promise<MonthlyStats> {
  return orElse(send<MonthlyStats>('get_monthly_stats', year, month), () => emptyMonthStats(year, month));
}

export async function getDictionary(): Promise<DictionaryEntry[]> {
  return orElse(send<DictionaryEntry[]>('get_dictionary'), noList);
}

export async function addDictionaryEntry(correct: string, mishears: string[]): Promise<void> {
  return quietly(send('add_dictionary_entry', correct, mishears));
}

export async function updateDictionaryEntry(oldCorrect: string, newCorrect: string, mishears: string[]): Promise<void> {
  return quietly(send('update_dictionary_entry', oldCorrect, newCorrect, mishears));
}

export async function removeDictionaryEntry(correct: string): Promise<void> {
  return quietly(send('remove_dictionary_entry', correct));
}

export async function getSnippets(): Promise<SnippetEntry[]> {
  return orElse(send<SnippetEntry[]>('get_snippets'), noList);
}

export async function addSnippet(trigger: string, expansion: string): Promise<void> {
  return quietly(send('add_snippet', trigger, expansion));
}

export async function updateSnippet(oldTrigger: string, newTrigger: string, expansion: string): Promise<void> {
  return quietly(send('update_snippet', oldTrigger, newTrigger, expansion));
}

export async function removeSnippet(trigger: string): Promise<void> {
  return quietly(send('remove_snippet', trigger));
}

export async function getContacts(): Promise<ContactEntry[]> {
  return orElse(send<ContactEntry[]>('get_contacts'), noList);
}

export async function addContact(name: string, email: string | null, phone: string | null): Promise<void> {
  return quietly(send('add_contact', name, email, phone));
}

export async function updateContact(
  oldName: string,
  newName: string,
  email: string | null,
  phone: string | null,
): Promise<void> {
  return quietly(send('update_contact', oldName, newName, email, phone));
}

export async function removeContact(name: string): Promise<void> {
  return quietly(send('remove_contact', name));
}

export async function getNotes(): Promise<Note[]> {
  return orElse(send<Note[]>('get_notes'), noList);
}

export async function addNote(text: string = ''): Promise<Note | null> {
  return orElse(send<Note | null>('add_note', text), none);
}

// The three note saves answer true when the note took the value: the notes page keeps a value that
// was not taken as unsaved and tries again.
export async function updateNote(id: number, text: string): Promise<boolean> {
  return orElse(send<boolean>('update_note', id, text), no);
}

export async function setNoteTitle(id: number, title: string): Promise<boolean> {
  return orElse(send<boolean>('set_note_title', id, title), no);
}

export async function setNoteTag(id: number, tag: string | null): Promise<boolean> {
  return orElse(send<boolean>('set_note_tag', id, tag), no);
}

export async function removeNote(id: number): Promise<void> {
  return quietly(send('remove_note', id));
}

export async function getTasks(): Promise<TaskItem[]> {
  return orElse(send<TaskItem[]>('get_tasks'), noList);
}

export async function addTask(text: string): Promise<TaskItem | null> {
  return orElse(send<TaskItem | null>('add_task', text), none);
}

export async function setTaskDone(id: number, done: boolean): Promise<void> {
  return quietly(send('set_task_done', id, done));
}

export async function editTask(id: number, text: string): Promise<void> {
  return quietly(send('edit_task', id, text));
}

export async function removeTask(id: number): Promise<void> {
  return quietly(send('remove_task', id));
}

// `newIndex` counts open tasks only.
export async function reorderTask(id: number, newIndex: number): Promise<void> {
  return quietly(send('reorder_task', id, newIndex));
}

export async function setTaskDue(id: number, dueTs: number | null): Promise<void> {
  return quietly(send('set_task_due', id, dueTs));
}

export async function setTaskRecurrence(id: number, recurrence: Recurrence | null): Promise<void> {
  return quietly(send('set_task_recurrence', id, recurrence));
}

export async function acknowledgeReminder(id: number): Promise<void> {
  return quietly(send('acknowledge_reminder', id));
}

export async function getRecordings(): Promise<RecordingItem[]> {
  return orElse(send<RecordingItem[]>('get_recordings'), noList);
}

export async function startRecording(): Promise<boolean> {
  return orElse(send<boolean>('start_recording'), no);
}

export async function stopRecording(): Promise<RecordingItem | null> {
  return orElse(send<RecordingItem | null>('stop_recording'), none);
}

export async function getRecordingStatus(): Promise<RecordingPreview> {
  return orElse(send<RecordingPreview>('get_recording_status'), () => ({ active: false, started_ts: null }));
}

export async function removeRecording(id: number): Promise<boolean> {
  return orElse(send<boolean>('remove_recording', id), no);
}

export async function exportRecording(id: number): Promise<boolean> {
  return orElse(send<boolean>('export_recording', id), no);
}

// --- Documents and templates ------------------------------------------------------------------------

export async function getDocuments(): Promise<DocumentEntry[]> {
  return orElse(send<DocumentEntry[]>('get_documents'), noList);
}

export async function addDocument(): Promise<FileOutcome<DocumentEntry>> {
  return orElse(send<FileOutcome<DocumentEntry>>('add_document'), failedFileOutcome);
}

export async function renameDocument(id: number, name: string): Promise<boolean> {
  return orElse(send<boolean>('rename_document', id, name), no);
}

export async function removeDocument(id: number): Promise<boolean> {
  return orElse(send<boolean>('remove_document', id), no);
}

// A PDF's base64 text, or an image's data URL; null when the document cannot be read.
export async function getDocumentBytes(id: number): Promise<string | null> {
  return orElse(send<string | null>('get_document_bytes', id), none);
}

export async function previewDocument(id: number): Promise<void> {
  return quietly(send('preview_document', id));
}

export async function focusDocumentPreview(): Promise<void> {
  return quietly(send('focus_document_preview'));
}

export async function unfocusDocumentPreview(): Promise<void> {
  return quietly(send('unfocus_document_preview'));
}

export async function getTemplates(): Promise<TemplateEntry[]> {
  return orElse(send<TemplateEntry[]>('get_templates'), noList);
}

export async function addTemplate(): Promise<FileOutcome<TemplateEntry>> {
  return orElse(send<FileOutcome<TemplateEntry>>('add_template'), failedFileOutcome);
}

export async function addTemplateFromText(name: string, content: string): Promise<FileOutcome<TemplateEntry>> {
  return orElse(send<FileOutcome<TemplateEntry>>('add_template_from_text', name, content), failedFileOutcome);
}

export async function renameTemplate(id: number, name: string): Promise<boolean> {
  return orElse(send<boolean>('rename_template', id, name), no);
}

export async function removeTemplate(id: number): Promise<boolean> {
  return orElse(send<boolean>('remove_template', id), no);
}

export async function generateFromTemplate(id: number, values: TextMap): Promise<FileOutcome<null>> {
  return orElse(send<FileOutcome<null>>('generate_from_template', id, values), failedFileOutcome);
}

export async function fillTemplateText(id: number, values: TextMap): Promise<FileOutcome<string>> {
  return orElse(send<FileOutcome<string>>('fill_template_text', id, values), failedFileOutcome);
}

// Null when the dialog was cancelled (or the call failed).
export async function importBulkCsv(id: number): Promise<BulkCsvImport | null> {
  return orElse(send<BulkCsvImport | null>('import_bulk_csv', id), none);
}

export async function pickBulkOutputFolder(): Promise<string | null> {
  return orElse(send<string | null>('pick_bulk_output_folder'), none);
}

export async function bulkGenerateFromTemplate(
  id: number,
  rows: TextMap[],
  filenamePattern: string,
  destDir: string,
): Promise<BulkGenerationResult | null> {
  return orElse(send<BulkGenerationResult | null>('bulk_generate_from_template', id, rows, filenamePattern, destDir), none);
}

export async function openBulkOutputFolder(destDir: string): Promise<boolean> {
  return orElse(send<boolean>('open_bulk_output_folder', destDir), no);
}

// --- Cloud history ----------------------------------------------------------------------------------

export async function getCloudHistory(limit: number = CLOUD_HISTORY_PAGE_SIZE): Promise<CloudHistoryItem[]> {
  return orElse(send<CloudHistoryItem[]>('get_cloud_history', limit), noList);
}

export async function clearCloudHistory(): Promise<void> {
  return quietly(send('clear_cloud_history'));
}

export async function setCloudHistoryTag(id: number, tag: string | null): Promise<void> {
  return quietly(send('set_cloud_history_tag', id, tag));
}

// --- Cloud actions ----------------------------------------------------------------------------------

export async function runCloudAction(
  prompt: string,
  system: string | null,
  attachmentPath: string | null,
): Promise<CloudActionResult> {
  return orElse(send<CloudActionResult>('run_cloud_action', prompt, system, attachmentPath), failedCloudAction);
}

export async function retryCloudAction(id: number): Promise<CloudActionResult> {
  return orElse(send<CloudActionResult>('retry_cloud_action', id), failedCloudAction);
}

export async function dismissCloudAction(id: number): Promise<void> {
  return quietly(send('dismiss_cloud_action', id));
}

// The provider's default model id; empty when the call failed.
export async function cloudDefaultModel(provider: CloudProvider): Promise<string> {
  return orElse(send<string>('cloud_default_model', provider), () => '');
}

// --- Provider keys and pages ------------------------------------------------------------------------

export async function cloudKeyStatus(provider: CloudProvider): Promise<CloudKeyStatus> {
  return orElse(send<CloudKeyStatus>('cloud_key_status', provider), () => ({ has_key: false, hint: null }));
}

// The new key status, or null when the key could not be stored.
export async function setCloudKey(provider: CloudProvider, key: string): Promise<CloudKeyStatus | null> {
  return orElse(send<CloudKeyStatus | null>('set_cloud_key', provider, key), none);
}

// The new key status, or null when the key could not be removed.
export async function deleteCloudKey(provider: CloudProvider): Promise<CloudKeyStatus | null> {
  return orElse(send<CloudKeyStatus | null>('delete_cloud_key', provider), none);
}

export async function openCloudProviderKeyPage(provider: CloudProvider): Promise<void> {
  return quietly(send('open_cloud_provider_key_page', provider));
}

export async function openCloudProviderAccountPage(provider: CloudProvider): Promise<void> {
  return quietly(send('open_cloud_provider_account_page', provider));
}

export async function openCloudProviderDocs(provider: CloudProvider): Promise<void> {
  return quietly(send('open_cloud_provider_docs', provider));
}

export async function openGeminiRateLimits(): Promise<void> {
  return quietly(send('open_gemini_rate_limits'));
}

export async function openOpenaiUsage(): Promise<void> {
  return quietly(send('open_openai_usage'));
}

// --- Quick entry and cloud instructions -------------------------------------------------------------

export async function openCloudQuickEntry(): Promise<void> {
  return quietly(send('open_cloud_quick_entry'));
}

export async function closeCloudQuickEntry(): Promise<void> {
  return quietly(send('close_cloud_quick_entry'));
}

// The answer comes later as kovi://flowbar/cloud_quick_entry_result; true when the core took the
// question, false when the call failed and no result will come.
export async function sendCloudQuickEntry(instruction: string, memory: string | null): Promise<boolean> {
  return orElse(
    send('send_cloud_quick_entry', instruction, memory).then(() => true),
    no,
  );
}

// The new attachment's kind and label; null when cancelled or refused.
export async function captureCloudQuickEntryScreenshot(): Promise<QuickEntryAttachment | null> {
  return orElse(send<QuickEntryAttachment | null>('capture_cloud_quick_entry_screenshot'), none);
}

// The new attachment's kind and label; null when cancelled or refused.
export async function pickCloudQuickEntryFile(): Promise<QuickEntryAttachment | null> {
  return orElse(send<QuickEntryAttachment | null>('pick_cloud_quick_entry_file'), none);
}

export async function retryCloudInstruction(id: number): Promise<void> {
  return quietly(send('retry_cloud_instruction', id));
}

export async function resolveCloudAsk(instruction: string, choice: CloudAskChoice): Promise<void> {
  return quietly(send('resolve_cloud_ask', instruction, choice));
}
