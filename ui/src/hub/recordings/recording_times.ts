// The times the recordings page shows: how long the running recording has gone, and how long each
// finished one has left before the core deletes it.
import type { RecordingItem, RecordingPreview, RecordingRetention } from '../../bridge/types';
import { formatDuration } from '../../shared/format_duration';
import type { Language, Texts } from '../../texts/texts';

// Seconds since the running recording began, never below zero (a start a little ahead of the page's
// clock reads 0:00); 0 while nothing runs.
export function elapsedSeconds(status: RecordingPreview, nowMs: number): number {
  if (!status.active || typeof status.started_ts !== 'number') return 0;
  return Math.max(0, Math.floor(nowMs / 1000) - status.started_ts);
}

// "1:05" below an hour, "1:02:05" from an hour on.
export function formatElapsed(seconds: number): string {
  const whole = Math.max(0, Math.floor(seconds));
  const hours = Math.floor(whole / 3600);
  const minutes = Math.floor((whole % 3600) / 60);
  const rest = String(whole % 60).padStart(2, '0');
  return hours > 0 ? `${hours}:${String(minutes).padStart(2, '0')}:${rest}` : `${minutes}:${rest}`;
}

// "Kept indefinitely", "Deleting…" once the moment has passed, else "Deletes in 12 mins".
export function timeLeftText(expiresTs: number | null, nowMs: number, texts: Texts['recordings'], language: Language): string {
  if (expiresTs === null || typeof expiresTs !== 'number') return texts.keptIndefinitely;
  const remaining = expiresTs - Math.floor(nowMs / 1000);
  if (remaining <= 0) return texts.deleting;
  return texts.deletesIn(formatDuration(remaining, language));
}

// The info line under the page's note: how long recordings are kept.
export function retentionNote(retention: RecordingRetention, texts: Texts): string {
  switch (retention) {
    case 'indefinite':
      return texts.recordings.downloadNoteIndefinite;
    case 'one_day':
      return texts.recordings.downloadNote(texts.settings.retentionOneDay);
    case 'one_week':
      return texts.recordings.downloadNote(texts.settings.retentionOneWeek);
    default:
      // Three hours, the default retention.
      return texts.recordings.downloadNote(texts.settings.retentionThreeHours);
  }
}

// Newest first; the list as the core answered it is left alone.
export function newestFirst(recordings: readonly RecordingItem[]): RecordingItem[] {
  return [...recordings].sort((a, b) => b.created_ts - a.created_ts);
}
