// The records that the core's commands answer and its events carry, as the pages read them. Field
// names are the core's JSON names (snake_case); times are Unix seconds.

// --- Settings -------------------------------------------------------------------------------------

export type CleanupMode = 'raw' | 'local';
export type CleanupLevel = 'none' | 'light' | 'medium' | 'high';
export type AsrModel = 'base' | 'small';
export type OverlayCorner = 'bottom_right' | 'top_right';
export type Language = 'english' | 'spanish';
export type Hotkey = 'fn' | 'right_shift' | 'left_shift' | 'left_control';
export type HistoryRetention = 'thirty_days' | 'three_months' | 'one_year' | 'indefinite';
export type RecordingRetention = 'three_hours' | 'one_day' | 'one_week' | 'indefinite';
export type CloudProvider = 'anthropic' | 'open_ai' | 'gemini';

// The whole record; the pages always send it whole.
export interface Settings {
  cleanup_mode: CleanupMode;
  cleanup_level: CleanupLevel;
  asr_model: AsrModel;
  display_name: string;
  email_greeting: string;
  email_sign_off: string;
  email_signature: string;
  // One of the accent palette's names; anything else is shown as magenta.
  accent_color: string;
  // "dark" or "light"; anything else is shown as dark.
  background_mode: string;
  overlay_corner: OverlayCorner;
  language: Language;
  hotkey: Hotkey;
  history_retention: HistoryRetention;
  cloud_history_retention: HistoryRetention;
  recording_retention: RecordingRetention;
  crash_reporting_enabled: boolean;
  usage_insights_enabled: boolean;
  recording_transcription_enabled: boolean;
  cloud_provider: CloudProvider;
  // Empty: the provider's default model.
  cloud_model: string;
  language_chosen: boolean;
  onboarding_completed: boolean;
}

// --- Shell, permissions, models, storage ------------------------------------------------------------

export type Platform = 'windows' | 'macos' | (string & {});

export interface PermissionStatus {
  accessibility: boolean;
  microphone: boolean;
}

export type ModelKind = 'asr_base' | 'asr_small' | 'cleanup_half';

export interface ModelDownloadStatus {
  kind: ModelKind;
  filename: string;
  exists: boolean;
  downloading: boolean;
  bytes_downloaded: number;
  // 0 until the download reports a size.
  total_bytes: number;
  error: string | null;
  corrupted: boolean;
}

export interface StorageIssue {
  // "notes", "tasks", …, "keychain", or a per-file name such as "document/<file>".
  store: string;
  reason: string;
  locked: boolean;
}

// --- Statistics and history -------------------------------------------------------------------------

export interface StatsSummary {
  total_words: number;
  total_sessions: number;
  total_speaking_secs: number;
  avg_wpm: number;
  words_today: number;
  wpm_today: number;
  day_streak: number;
  time_saved_secs: number;
  time_saved_today_secs: number;
  avg_time_saved_secs: number;
  // Seven local days, today last.
  last7_words: number[];
  last7_time_saved: number[];
  // One number per local day, oldest first; a time the core could not compute arrives as null.
  heatmap_words: number[];
  heatmap_time_saved: (number | null)[];
  lifetime_emails_drafted: number;
  lifetime_emails_sent: number;
  lifetime_whatsapp_drafted: number;
  lifetime_whatsapp_sent: number;
  lifetime_snippets_expanded: number;
  lifetime_tasks_completed: number;
  lifetime_cloud_actions: number;
  lifetime_notes_created: number;
  lifetime_recordings_made: number;
  lifetime_reference_docs_opened: number;
  lifetime_documents_generated: number;
}

export interface MonthlyStats {
  year: number;
  // 1 to 12.
  month: number;
  total_words: number;
  total_sessions: number;
  total_speaking_secs: number;
  avg_wpm: number;
  time_saved_secs: number;
  avg_time_saved_secs: number;
  tasks_completed: number;
  emails: number;
  whatsapp: number;
  snippets_expanded: number;
  cloud_actions: number;
  notes_created: number;
  recordings_made: number;
  reference_docs_opened: number;
  documents_generated: number;
}

export type TransformKind =
  | 'bullets'
  | 'shorten'
  | 'actions'
  | 'email'
  | 'email_reply'
  | 'translate_es'
  | 'translate_en';

// One dictation, newest first; `ts_unix` with `text` names the entry in the history commands.
export interface HistoryEntry {
  ts_unix: number;
  text: string;
  words: number;
  app: string | null;
  tag: string | null;
  transform: { kind: TransformKind; text: string } | null;
  clip: boolean;
  cloud_instruction: string | null;
}

export interface ListPageItem {
  id: number | null;
  text: string;
  due_ts: number | null;
  ts_unix: number | null;
}

export interface ListPage {
  kind: 'tasks' | 'reminders' | 'notes' | 'history';
  tag: string | null;
  query: string | null;
  items: ListPageItem[];
  // How many further items there are.
  more: number;
}

// --- Personal records -------------------------------------------------------------------------------

export type Recurrence = 'daily' | 'weekly';

// A reminder is a task with a due time.
export interface TaskItem {
  id: number;
  text: string;
  done: boolean;
  created_ts: number;
  due_ts: number | null;
  acknowledged: boolean;
  recurrence: Recurrence | null;
}

export interface Note {
  id: number;
  title: string;
  text: string;
  tag: string | null;
  created_ts: number;
  updated_ts: number;
}

export interface DictionaryEntry {
  correct: string;
  mishears: string[];
  // Learned automatically rather than added by the user.
  auto: boolean;
}

export interface SnippetEntry {
  trigger: string;
  expansion: string;
}

export interface ContactEntry {
  name: string;
  email: string | null;
  phone: string | null;
}

export interface RecordingItem {
  id: number;
  created_ts: number;
  duration_secs: number;
  file_name: string;
  // When the core deletes it; null while the retention is indefinite.
  expires_ts: number | null;
  transcript: string | null;
}

export interface RecordingPreview {
  active: boolean;
  started_ts: number | null;
}

// --- Documents and templates ------------------------------------------------------------------------

export type StorageFormat = 'EncryptedV1' | 'Legacy';

export interface DocumentEntry {
  id: number;
  name: string;
  file_name: string;
  kind: 'pdf' | 'image';
  added_ts: number;
  storage_format: StorageFormat;
}

export type TextMap = Record<string, string>;

export interface TemplateEntry {
  id: number;
  name: string;
  file_name: string;
  original_file_name: string;
  kind: 'docx' | 'text';
  variables: string[];
  added_ts: number;
  last_values: TextMap;
  last_bulk_rows: TextMap[];
  storage_format: StorageFormat;
}

export type FileFailureKind =
  | 'UnsupportedFileType'
  | 'SourceUnreadable'
  | 'TemplateUnparseable'
  | 'StoredTemplateUnavailable'
  | 'TemplateRewriteFailed'
  | 'StorageFull'
  | 'ReadOnlyFilesystem'
  | 'PermissionDenied'
  | 'Unknown';

// The answer of the import and generate commands.
export type FileOutcome<T> =
  | { outcome: 'Success'; value: T }
  | { outcome: 'Cancelled' }
  | { outcome: 'Failed'; value: FileFailureKind };

export interface BulkCsvImport {
  // At most 500 rows, each a map from placeholder to text.
  rows: TextMap[];
  truncated: boolean;
}

export interface BulkRowResult {
  rowIndex: number;
  fileName: string;
  ok: boolean;
  reason: null | 'fillFailed' | 'writeFailed';
}

export interface BulkGenerationResult {
  results: BulkRowResult[];
  succeeded: number;
  destDir: string;
}

// --- Cloud ------------------------------------------------------------------------------------------

export type CloudErrorCode =
  | 'no_api_key'
  | 'auth_failed'
  | 'quota_exhausted'
  | 'rate_limited'
  | 'timeout'
  | 'network'
  | 'model_unavailable'
  | 'too_large'
  | 'content_rejected'
  | 'unsupported_attachment'
  | 'provider_error'
  | 'key_store_unavailable'
  | 'malformed';

// The rejection of the key commands.
export interface CloudError {
  code: CloudErrorCode;
  limit_kb?: number;
  status?: number | null;
}

export interface CloudKeyStatus {
  has_key: boolean;
  // A short, non-secret hint of the stored key.
  hint: string | null;
}

export interface CloudActionOk {
  status: 'ok';
  text: string;
  truncated: boolean;
  model: string;
  input_tokens: number;
  output_tokens: number;
}

export interface CloudActionFailed {
  status: 'failed';
  code: CloudErrorCode;
  // Present with `too_large`.
  limit_kb?: number;
  // Set when the request was kept for a retry.
  retry_id: number | null;
  needs_settings: boolean;
}

export type CloudActionResult = CloudActionOk | CloudActionFailed;

// The quick entry's result adds the conversation memory to the "ok" form.
export type QuickEntryResult = (CloudActionOk & { memory?: string | null }) | CloudActionFailed;

export interface CloudHistoryItem {
  id: number;
  ts_unix: number;
  provider: CloudProvider;
  instruction: string;
  text: string;
  model: string;
  input_tokens: number;
  output_tokens: number;
  truncated: boolean;
  app: string | null;
  tag: string | null;
}

export interface QuickEntryAttachment {
  kind: 'image' | 'pdf' | 'text';
  label: string;
}

export type CloudAskChoice = 'selection' | 'screenshot' | 'pdf' | 'just_answer';

// --- Event payloads ---------------------------------------------------------------------------------

export type FlowbarStateName =
  | 'idle'
  | 'recording'
  | 'locked'
  | 'transcribing'
  | 'done'
  | 'error'
  | 'cancelled';

export interface FlowbarState {
  state: FlowbarStateName;
}

export interface FlowbarStatus {
  text: string;
  ok: boolean;
  // Absent from some emitters: not sticky.
  sticky?: boolean;
}

export interface FlowbarSummary {
  heading: string;
  text: string;
}

export interface FlowbarSettings {
  accent: string;
  overlay_corner: OverlayCorner;
}

export interface WaveformLevels {
  bars: number[];
}

export interface FlowbarReminder {
  id: number;
  text: string;
}

export interface FlowbarReminderConfirm {
  text: string;
  due_ts: number;
}

export interface FlowbarEmailConfirm {
  to_email: string;
  to_name: string;
  subject: string;
  body: string;
  body_cursor: number;
}

export interface FlowbarWhatsappConfirm {
  to_phone: string;
  to_name: string;
  body: string;
  body_cursor: number;
}

export interface FlowbarDictionaryConfirm {
  mishear: string;
  correct: string;
}

export interface FlowbarSnippetConfirm {
  trigger: string;
  expansion: string;
}

export interface FlowbarNoteConfirm {
  id: number;
  text: string;
}

export interface FlowbarDocumentPreview {
  id: number;
  kind: 'pdf' | 'image';
  name: string;
}

export interface FlowbarCloudFailure {
  code: CloudErrorCode | (string & {});
  retry_id: number | null;
  needs_settings: boolean;
}

export interface FlowbarCloudAsk {
  instruction: string;
}

export interface OpenHistoryPayload {
  tag: string | null;
  query: string | null;
}

export interface OpenPagePayload {
  page: string;
}

export interface OpenTemplatePayload {
  template_id: number;
}

export interface RecordingTranscriptReadyPayload {
  recording_id: number;
}
