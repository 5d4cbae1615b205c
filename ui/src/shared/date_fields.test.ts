import { beforeAll, describe, expect, it } from 'vitest';
import { formatIsoDate, formatTime24, isoDateInDays, parseLocalDateTime } from './date_fields';
import { expectMadridZone, utc } from './test_zone';

beforeAll(expectMadridZone);

const unix = (date: Date) => date.getTime() / 1000;

describe('formatIsoDate and formatTime24', () => {
  it('pad every part', () => {
    expect(formatIsoDate(new Date(2026, 2, 5, 9, 5))).toBe('2026-03-05');
    expect(formatTime24(new Date(2026, 2, 5, 9, 5))).toBe('09:05');
    expect(formatTime24(new Date(2026, 2, 5, 0, 0))).toBe('00:00');
    expect(formatTime24(new Date(2026, 2, 5, 23, 59))).toBe('23:59');
  });

  it('pads the year to four digits', () => {
    const early = new Date(0);
    early.setFullYear(812, 0, 9);
    expect(formatIsoDate(early)).toBe('0812-01-09');
  });

  it('read local time', () => {
    expect(formatIsoDate(utc(2026, 11, 31, 23, 30))).toBe('2027-01-01');
    expect(formatTime24(utc(2026, 11, 31, 23, 30))).toBe('00:30');
  });
});

describe('isoDateInDays', () => {
  it.each([
    ['today', new Date(2026, 2, 5, 10, 0), 0, '2026-03-05'],
    ['into the 23-hour day, late in the evening', new Date(2026, 2, 28, 23, 30), 1, '2026-03-29'],
    ['over the 23-hour day, just before midnight', new Date(2026, 2, 29, 23, 59), 1, '2026-03-30'],
    ['over the 25-hour day, just after midnight', new Date(2026, 9, 25, 0, 15), 1, '2026-10-26'],
    ['a week over the October change', new Date(2026, 9, 20, 0, 30), 7, '2026-10-27'],
    ['into the next month', new Date(2026, 1, 27, 12, 0), 2, '2026-03-01'],
    ['into the next year', new Date(2026, 11, 31, 23, 0), 1, '2027-01-01'],
    ['backwards', new Date(2026, 0, 1, 0, 30), -1, '2025-12-31'],
  ])('moves by calendar days: %s', (_case, now, n, text) => {
    expect(isoDateInDays(n, now)).toBe(text);
  });
});

describe('parseLocalDateTime', () => {
  it('reads the local date and time', () => {
    // 10:00 in Madrid in winter is 09:00 UTC, in summer 08:00 UTC.
    expect(parseLocalDateTime('2026-03-05', '10:00')).toBe(unix(utc(2026, 2, 5, 9, 0)));
    expect(parseLocalDateTime('2026-07-05', '10:00')).toBe(unix(utc(2026, 6, 5, 8, 0)));
  });

  it('carries a day out of range into the next month', () => {
    expect(parseLocalDateTime('2026-02-30', '10:00')).toBe(unix(utc(2026, 2, 2, 9, 0)));
  });

  it('carries month 13 into January of the next year and minute 60 into the next hour', () => {
    expect(parseLocalDateTime('2026-13-01', '10:00')).toBe(unix(utc(2027, 0, 1, 9, 0)));
    expect(parseLocalDateTime('2026-03-05', '09:60')).toBe(unix(utc(2026, 2, 5, 9, 0)));
  });

  it('reads the times around the clock changes', () => {
    expect(parseLocalDateTime('2026-03-29', '01:59')).toBe(unix(utc(2026, 2, 29, 0, 59)));
    expect(parseLocalDateTime('2026-03-29', '03:00')).toBe(unix(utc(2026, 2, 29, 1, 0)));
    expect(parseLocalDateTime('2026-03-29', '23:00')).toBe(unix(utc(2026, 2, 29, 21, 0)));
    expect(parseLocalDateTime('2026-10-25', '12:00')).toBe(unix(utc(2026, 9, 25, 11, 0)));
  });

  it('ignores the seconds of a time field and anything past the day', () => {
    expect(parseLocalDateTime('2026-03-05', '10:00:45')).toBe(unix(utc(2026, 2, 5, 9, 0)));
    expect(parseLocalDateTime('2026-03-05-x', '10:00')).toBe(unix(utc(2026, 2, 5, 9, 0)));
  });

  it('reads a year below 100 as that year', () => {
    const parsed = parseLocalDateTime('0026-03-05', '10:00');
    expect(parsed).not.toBeNull();
    expect(new Date(parsed! * 1000).getFullYear()).toBe(26);
  });

  it.each([
    ['an empty time', '2026-03-05', ''],
    ['an empty date', '', '10:00'],
    ['a time without minutes', '2026-03-05', '10'],
    ['a date without its day', '2026-03', '10:00'],
    ['a blank minute', '2026-03-05', '10:'],
    ['a word for the month', '2026-mar-05', '10:00'],
    ['a word for the hour', '2026-03-05', 'ten:00'],
  ])('answers nothing for %s', (_case, dateText, timeText) => {
    expect(parseLocalDateTime(dateText, timeText)).toBeNull();
  });

  it('answers what formatIsoDate and formatTime24 wrote', () => {
    const date = new Date(2026, 9, 25, 18, 45);
    expect(parseLocalDateTime(formatIsoDate(date), formatTime24(date))).toBe(unix(date));
  });
});
