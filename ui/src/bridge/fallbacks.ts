// The fixed answers that stand in for a command that failed (or ran outside the window host), and
// the page sizes of the two history lists.
import type { MonthlyStats, Settings, StatsSummary } from './types';

// Local days in the statistics heat map: ten weeks.
export const HEATMAP_DAYS = 70;

// The default `limit` of get_history, and the step of the Home page's "Load more".
export const HISTORY_PAGE_SIZE = 200;
// The default `limit` of get_cloud_history, and the Kovi Cloud page's step.
export const CLOUD_HISTORY_PAGE_SIZE = 50;

function zeros(count: number): number[] {
  return Object.freeze(new Array<number>(count).fill(0)) as number[];
}

// Statistics with every number 0. Frozen: pages start from it and build new records from it.
export const EMPTY_STATS: StatsSummary = Object.freeze({
  total_words: 0,
  total_sessions: 0,
  total_speaking_secs: 0,
  avg_wpm: 0,
  words_today: 0,
  wpm_today: 0,
  day_streak: 0,
  time_saved_secs: 0,
  time_saved_today_secs: 0,
  avg_time_saved_secs: 0,
  last7_words: zeros(7),
  last7_time_saved: zeros(7),
  heatmap_words: zeros(HEATMAP_DAYS),
  heatmap_time_saved: zeros(HEATMAP_DAYS),
  lifetime_emails_drafted: 0,
  lifetime_emails_sent: 0,
  lifetime_whatsapp_drafted: 0,
  lifetime_whatsapp_sent: 0,
  lifetime_snippets_expanded: 0,
  lifetime_tasks_completed: 0,
  lifetime_cloud_actions: 0,
  lifetime_notes_created: 0,
  lifetime_recordings_made: 0,
  lifetime_reference_docs_opened: 0,
  lifetime_documents_generated: 0,
});

// The figures of a month with nothing in it.
export function emptyMonthStats(year: number, month: number): MonthlyStats {
  return {
    year,
    month,
    total_words: 0,
    total_sessions: 0,
    total_speaking_secs: 0,
    avg_wpm: 0,
    time_saved_secs: 0,
    avg_time_saved_secs: 0,
    tasks_completed: 0,
    emails: 0,
    whatsapp: 0,
    snippets_expanded: 0,
    cloud_actions: 0,
    notes_created: 0,
    recordings_made: 0,
    reference_docs_opened: 0,
    documents_generated: 0,
  };
}

// The pages' copy of the core's settings defaults, field by field (the browser tests compare it with
// what a fresh core answers). Frozen: a change is always a new record.
export const DEFAULT_SETTINGS: Settings = Object.freeze({
  cleanup_mode: 'local',
  cleanup_level: 'light',
  asr_model: 'small',
  display_name: '',
  email_greeting: '',
  email_sign_off: '',
  email_signature: '',
  accent_color: 'magenta',
  background_mode: 'dark',
  overlay_corner: 'bottom_right',
  // Spanish, not English: a fresh install starts in Spanish.
  language: 'spanish',
  hotkey: 'fn',
  history_retention: 'thirty_days',
  cloud_history_retention: 'thirty_days',
  recording_retention: 'three_hours',
  crash_reporting_enabled: true,
  usage_insights_enabled: true,
  recording_transcription_enabled: true,
  cloud_provider: 'gemini',
  cloud_model: '',
  language_chosen: false,
  onboarding_completed: false,
});
