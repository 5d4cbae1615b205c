// Dates and clock times as the pages show them. Every date is read in the machine's local time zone.
import type { Language } from '../texts/texts';

export const MONTH_ABBREVIATIONS: Record<Language, readonly string[]> = {
  english: ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'],
  spanish: ['ene', 'feb', 'mar', 'abr', 'may', 'jun', 'jul', 'ago', 'sep', 'oct', 'nov', 'dic'],
};

const DAY_MS = 86_400_000;

export function monthAbbreviation(date: Date, language: Language): string {
  return MONTH_ABBREVIATIONS[language][date.getMonth()] ?? '';
}

// The local midnight that begins the date's day.
export function startOfDay(date: Date): Date {
  return new Date(date.getFullYear(), date.getMonth(), date.getDate());
}

// Calendar days from one date's day to another's (positive when `to` is later). Rounded, so the
// 23- and 25-hour days around a clock change still count as one day.
export function calendarDaysBetween(from: Date, to: Date): number {
  return Math.round((startOfDay(to).getTime() - startOfDay(from).getTime()) / DAY_MS);
}

// "9:05 am", "12:00 am" (midnight), "12:00 pm" (noon).
export function formatClockTime12(date: Date): string {
  const hour = date.getHours();
  const minutes = String(date.getMinutes()).padStart(2, '0');
  return `${hour % 12 || 12}:${minutes} ${hour >= 12 ? 'pm' : 'am'}`;
}

// Month and day without leading zeros: 5 March is "3/5".
export function formatShortDate(date: Date): string {
  return `${date.getMonth() + 1}/${date.getDate()}`;
}

// The day heading of the history: "Today" (also for a date in the future), "Yesterday", or "Mar 5"
// ("Hoy", "Ayer", "5 mar").
export function formatDayLabel(date: Date, now: Date = new Date(), language: Language = 'english'): string {
  const daysAgo = calendarDaysBetween(date, now);
  const spanish = language === 'spanish';
  if (daysAgo <= 0) return spanish ? 'Hoy' : 'Today';
  if (daysAgo === 1) return spanish ? 'Ayer' : 'Yesterday';
  const month = monthAbbreviation(date, language);
  return spanish ? `${date.getDate()} ${month}` : `${month} ${date.getDate()}`;
}

// Equal for two dates of the same local day; it only groups and is never shown.
export function dayKey(date: Date): string {
  return `${date.getFullYear()}-${date.getMonth()}-${date.getDate()}`;
}
