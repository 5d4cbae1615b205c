import type { Language } from '../texts/texts';

// A duration in whole minutes and hours: "under a minute", "1 min", "12 mins", "1h 5m", "2h".
// Spanish has no plural after "min".
export function formatDuration(seconds: number, language: Language = 'english'): string {
  const minutes = Math.round(seconds / 60);
  // Also catches a value that is not a number.
  if (!(minutes >= 1)) return language === 'spanish' ? 'menos de un minuto' : 'under a minute';
  if (minutes < 60) {
    if (language === 'spanish') return `${minutes} min`;
    return minutes === 1 ? '1 min' : `${minutes} mins`;
  }
  const hours = Math.floor(minutes / 60);
  const rest = minutes % 60;
  return rest === 0 ? `${hours}h` : `${hours}h ${rest}m`;
}
