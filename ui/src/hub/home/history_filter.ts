// Which dictations the home page's history shows, and how it groups them by day.
import type { HistoryEntry } from '../../bridge/types';
import { dayKey, formatDayLabel } from '../../shared/dates';
import { lengthBucket, type LengthBucket } from '../../shared/length_buckets';
import { isToday, isWithinLastMonth, isWithinLastWeek } from '../../shared/periods';
import type { Language } from '../../texts/texts';

export type Period = 'all' | 'today' | 'week' | 'month';

export interface HistoryFilters {
  // As typed; matched trimmed and in lower case.
  search: string;
  period: Period;
  // Empty: any.
  app: string;
  length: LengthBucket | '';
  tag: string;
}

export const NO_FILTERS: Omit<HistoryFilters, 'search'> = { period: 'all', app: '', length: '', tag: '' };

// The period, the application, the length and the tag; the search text is not a filter.
export function activeFilterCount(filters: HistoryFilters): number {
  return (
    Number(filters.period !== 'all') + Number(filters.app !== '') + Number(filters.length !== '') + Number(filters.tag !== '')
  );
}

function inPeriod(period: Period, tsUnix: number, now: Date): boolean {
  switch (period) {
    case 'today':
      return isToday(tsUnix, now);
    case 'week':
      return isWithinLastWeek(tsUnix, now);
    case 'month':
      return isWithinLastMonth(tsUnix, now);
    default:
      return true;
  }
}

export function filterHistory(entries: readonly HistoryEntry[], filters: HistoryFilters, now: Date = new Date()): HistoryEntry[] {
  const query = filters.search.trim().toLowerCase();
  return entries.filter(
    (entry) =>
      (query === '' || (entry.text ?? '').toLowerCase().includes(query)) &&
      inPeriod(filters.period, entry.ts_unix, now) &&
      (filters.app === '' || entry.app === filters.app) &&
      (filters.length === '' || lengthBucket(entry.words) === filters.length) &&
      (filters.tag === '' || entry.tag === filters.tag),
  );
}

// The applications of the filter's choices: every distinct non-empty name, sorted.
export function historyApps(entries: readonly HistoryEntry[]): string[] {
  const apps = new Set<string>();
  for (const entry of entries) if (entry.app) apps.add(entry.app);
  return [...apps].sort();
}

export interface DayGroup {
  key: string;
  label: string;
  entries: HistoryEntry[];
}

// The local days of the list, in the order each first appears; the entries keep their order.
export function groupByDay(entries: readonly HistoryEntry[], now: Date, language: Language): DayGroup[] {
  const groups = new Map<string, DayGroup>();
  for (const entry of entries) {
    const date = new Date(entry.ts_unix * 1000);
    const key = dayKey(date);
    let group = groups.get(key);
    if (!group) {
      group = { key, label: formatDayLabel(date, now, language), entries: [] };
      groups.set(key, group);
    }
    group.entries.push(entry);
  }
  return [...groups.values()];
}
