import { beforeAll, describe, expect, it } from 'vitest';
import { calendarDaysBetween, dayKey, formatClockTime12, formatDayLabel, formatShortDate } from './dates';
import { expectMadridZone, utc } from './test_zone';

beforeAll(expectMadridZone);

describe('formatClockTime12', () => {
  it.each([
    [new Date(2026, 2, 5, 0, 0), '12:00 am'],
    [new Date(2026, 2, 5, 0, 7), '12:07 am'],
    [new Date(2026, 2, 5, 9, 5), '9:05 am'],
    [new Date(2026, 2, 5, 11, 59), '11:59 am'],
    [new Date(2026, 2, 5, 12, 0), '12:00 pm'],
    [new Date(2026, 2, 5, 13, 30), '1:30 pm'],
    [new Date(2026, 2, 5, 23, 59), '11:59 pm'],
  ])('writes %s as %s', (date, text) => {
    expect(formatClockTime12(date)).toBe(text);
  });

  it('reads the local clock', () => {
    // 07:05 UTC on a summer day is 09:05 in Madrid.
    expect(formatClockTime12(utc(2026, 6, 1, 7, 5))).toBe('9:05 am');
  });
});

describe('formatShortDate', () => {
  it('writes month and day without leading zeros', () => {
    expect(formatShortDate(new Date(2026, 2, 5))).toBe('3/5');
    expect(formatShortDate(new Date(2026, 11, 31, 23, 59))).toBe('12/31');
  });

  it('takes the local day: 23:30 UTC on 31 December is already 1 January in Madrid', () => {
    expect(formatShortDate(utc(2026, 11, 31, 23, 30))).toBe('1/1');
  });
});

describe('calendarDaysBetween', () => {
  it.each([
    ['across the 23-hour day in March', new Date(2026, 2, 29, 0, 0), new Date(2026, 2, 30, 0, 0), 1],
    ['across the 25-hour day in October', new Date(2026, 9, 25, 0, 0), new Date(2026, 9, 26, 0, 0), 1],
    ['over a week spanning the March change', new Date(2026, 2, 25, 23, 59), new Date(2026, 3, 1, 0, 1), 7],
    ['late to early on the next day', new Date(2026, 9, 25, 23, 59), new Date(2026, 9, 26, 0, 0), 1],
    ['backwards across the October change', new Date(2026, 9, 26, 12, 0), new Date(2026, 9, 24, 12, 0), -2],
    ['within one day', new Date(2026, 2, 29, 0, 0), new Date(2026, 2, 29, 23, 59), 0],
  ])('counts calendar days %s', (_case, from, to, days) => {
    expect(calendarDaysBetween(from, to)).toBe(days);
  });
});

describe('formatDayLabel', () => {
  const now = new Date(2026, 2, 5, 10, 0);

  it.each([
    [new Date(2026, 2, 5, 0, 0), 'Today', 'Hoy'],
    [new Date(2026, 2, 5, 23, 59), 'Today', 'Hoy'],
    [new Date(2026, 2, 9, 8, 0), 'Today', 'Hoy'],
    [new Date(2026, 2, 4, 23, 59), 'Yesterday', 'Ayer'],
    [new Date(2026, 2, 3, 12, 0), 'Mar 3', '3 mar'],
    [new Date(2025, 7, 17, 12, 0), 'Aug 17', '17 ago'],
  ])('labels %s', (date, english, spanish) => {
    expect(formatDayLabel(date, now)).toBe(english);
    expect(formatDayLabel(date, now, 'english')).toBe(english);
    expect(formatDayLabel(date, now, 'spanish')).toBe(spanish);
  });

  it('says Yesterday across the 23-hour day of the March change', () => {
    // The two midnights lie 23 hours apart.
    expect(formatDayLabel(new Date(2026, 2, 29, 10, 0), new Date(2026, 2, 30, 9, 0))).toBe('Yesterday');
  });

  it('says Yesterday across the 25-hour day of the October change', () => {
    expect(formatDayLabel(new Date(2026, 9, 25, 23, 30), new Date(2026, 9, 26, 0, 30))).toBe('Yesterday');
    expect(formatDayLabel(new Date(2026, 9, 24, 23, 30), new Date(2026, 9, 26, 0, 30))).toBe('Oct 24');
  });
});

describe('dayKey', () => {
  it('is equal for two times of the same local day and differs across midnight', () => {
    expect(dayKey(new Date(2026, 9, 25, 0, 0))).toBe(dayKey(new Date(2026, 9, 25, 23, 59)));
    expect(dayKey(new Date(2026, 9, 25, 23, 59))).not.toBe(dayKey(new Date(2026, 9, 26, 0, 0)));
  });

  it('counts the month from 0 and pads nothing', () => {
    expect(dayKey(new Date(2026, 0, 5))).toBe('2026-0-5');
  });
});
