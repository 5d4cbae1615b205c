import { describe, expect, it } from 'vitest';

import {
  barHeightPercent,
  barWeekday,
  chartMax,
  gridColumns,
  gridLevel,
  monthHeading,
  nextMonth,
  previousMonth,
  speedRatio,
} from './insights_figures';

describe('speed multiple', () => {
  it.each([
    [130, '3.3'],
    [40, '1.0'],
    [1, '0.0'],
    [0, null],
    [-5, null],
    [Number.NaN, null],
  ])('avg %s wpm gives %s', (wpm, ratio) => {
    expect(speedRatio(wpm)).toBe(ratio);
  });
});

describe('bars and grid', () => {
  it('scales bars to the largest day, with floors for small and empty days', () => {
    const max = chartMax([0, 0, 0, 0, 0, 0, 0]);
    expect(max).toBe(1);
    expect(barHeightPercent(0, max)).toBe(3);
    expect(barHeightPercent(1, 1000)).toBe(6);
    expect(barHeightPercent(500, 1000)).toBe(50);
    expect(barHeightPercent(1000, 1000)).toBe(100);
  });

  it.each([
    [0, 0],
    [-3, 0],
    [1, 1],
    [25, 1],
    [25.01, 2],
    [50, 2],
    [50.5, 3],
    [75, 3],
    [76, 4],
    [100, 4],
  ])('a cell of %s words against a maximum of 100 is level %s', (words, level) => {
    expect(gridLevel(words, 100)).toBe(level);
  });

  it('cuts seventy days into ten columns of seven, missing and null values as 0', () => {
    const values: (number | null)[] = Array.from({ length: 66 }, (_, i) => i + 1);
    values[3] = null;
    const columns = gridColumns(values);
    expect(columns).toHaveLength(10);
    expect(columns[0]).toEqual([1, 2, 3, 0, 5, 6, 7]);
    expect(columns[1]![0]).toBe(8);
    expect(columns[9]).toEqual([64, 65, 66, 0, 0, 0, 0]);
    expect(chartMax(values)).toBe(66);
  });

  it('labels the bars with the weekdays that lead up to today', () => {
    // Today a Tuesday (2): the bars read W T F S S M and today.
    expect([0, 1, 2, 3, 4, 5].map((c) => barWeekday(2, c))).toEqual([3, 4, 5, 6, 0, 1]);
    expect(barWeekday(0, 0)).toBe(1);
  });
});

describe('month navigation', () => {
  const current = { year: 2026, month: 3 };

  it('goes back across the new year and forward up to the current month only', () => {
    expect(previousMonth({ year: 2026, month: 1 })).toEqual({ year: 2025, month: 12 });
    expect(previousMonth(current)).toEqual({ year: 2026, month: 2 });
    expect(nextMonth({ year: 2025, month: 12 }, current)).toEqual({ year: 2026, month: 1 });
    expect(nextMonth({ year: 2026, month: 2 }, current)).toEqual(current);
    expect(nextMonth(current, current)).toEqual(current);
  });

  it('names the month in the interface language', () => {
    expect(monthHeading(current, 'english')).toBe('March 2026');
    expect(monthHeading(current, 'spanish')).toBe('marzo de 2026');
    expect(monthHeading({ year: 2025, month: 12 }, 'english')).toBe('December 2025');
  });
});
