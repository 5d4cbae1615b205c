import { calendarDaysBetween, formatClockTime12, monthAbbreviation } from './dates';
import type { Language } from '../texts/texts';

// When a task or reminder is due, relative to today: "Today at 9:05 am", "Tomorrow at ...",
// "Yesterday at ...", otherwise "Mar 13 at 9:05 am" (Spanish "13 de mar a las 9:05 am"). No year is
// shown, also for a date in another year.
export function formatDueText(unixSeconds: number, now: Date = new Date(), language: Language = 'english'): string {
  const due = new Date(unixSeconds * 1000);
  const days = calendarDaysBetween(now, due);
  const time = formatClockTime12(due);
  if (language === 'spanish') {
    if (days === 0) return `Hoy a las ${time}`;
    if (days === 1) return `Mañana a las ${time}`;
    if (days === -1) return `Ayer a las ${time}`;
    return `${due.getDate()} de ${monthAbbreviation(due, language)} a las ${time}`;
  }
  if (days === 0) return `Today at ${time}`;
  if (days === 1) return `Tomorrow at ${time}`;
  if (days === -1) return `Yesterday at ${time}`;
  return `${monthAbbreviation(due, language)} ${due.getDate()} at ${time}`;
}
