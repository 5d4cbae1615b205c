// The few figures the Insights page derives from the core's statistics, and its month arithmetic.
import type { Language } from '../../texts/texts';

// The typing speed that speaking is compared with, in words per minute.
export const TYPING_WPM = 40;

export const GRID_WEEKS = 10;
export const GRID_DAYS = 7;

// The speed multiple with exactly one decimal ("3.3"), or null when there is no speed to compare.
export function speedRatio(avgWpm: number): string | null {
  if (!(avgWpm > 0)) return null;
  return (avgWpm / TYPING_WPM).toFixed(1);
}

// The scale of a chart: its largest value, never below 1 so an empty chart does not divide by zero.
export function chartMax(values: readonly (number | null | undefined)[]): number {
  let max = 1;
  for (const value of values) if (typeof value === 'number' && value > max) max = value;
  return max;
}

// A day's bar height in percent of the chart: at least 6 % for a day with words, 3 % without.
export function barHeightPercent(words: number, max: number): number {
  if (!(words > 0)) return 3;
  return Math.max(6, (words / max) * 100);
}

// The colour step of a grid cell: 0 without words, then 1 to 4 by quarters of the maximum, a value
// exactly on a quarter staying in the lower step.
export function gridLevel(words: number | null | undefined, max: number): 0 | 1 | 2 | 3 | 4 {
  if (typeof words !== 'number' || !(words > 0)) return 0;
  const share = words / max;
  if (share > 0.75) return 4;
  if (share > 0.5) return 3;
  if (share > 0.25) return 2;
  return 1;
}

// The grid's columns from left to right, seven days each in the order given; a missing value is 0.
export function gridColumns(values: readonly (number | null | undefined)[]): number[][] {
  const columns: number[][] = [];
  for (let week = 0; week < GRID_WEEKS; week++) {
    const column: number[] = [];
    for (let day = 0; day < GRID_DAYS; day++) {
      const value = values[week * GRID_DAYS + day];
      column.push(typeof value === 'number' && Number.isFinite(value) ? value : 0);
    }
    columns.push(column);
  }
  return columns;
}

// The weekday (0 Sunday to 6 Saturday) of bar `column` of the seven, the last bar being today.
export function barWeekday(todayWeekday: number, column: number): number {
  return (((todayWeekday - (6 - column)) % 7) + 7) % 7;
}

export interface ShownMonth {
  year: number;
  // 1 to 12.
  month: number;
}

export function monthOf(date: Date): ShownMonth {
  return { year: date.getFullYear(), month: date.getMonth() + 1 };
}

export function previousMonth({ year, month }: ShownMonth): ShownMonth {
  return month === 1 ? { year: year - 1, month: 12 } : { year, month: month - 1 };
}

// The month after, but never past `current`: the current month has no next.
export function nextMonth(shown: ShownMonth, current: ShownMonth): ShownMonth {
  if (isSameMonth(shown, current)) return shown;
  return shown.month === 12 ? { year: shown.year + 1, month: 1 } : { year: shown.year, month: shown.month + 1 };
}

export function isSameMonth(a: ShownMonth, b: ShownMonth): boolean {
  return a.year === b.year && a.month === b.month;
}

// "March 2026", "marzo de 2026".
export function monthHeading({ year, month }: ShownMonth, language: Language): string {
  const locale = language === 'spanish' ? 'es-ES' : 'en-US';
  return new Intl.DateTimeFormat(locale, { month: 'long', year: 'numeric' }).format(new Date(year, month - 1, 1));
}
