import { beforeAll, describe, expect, it } from 'vitest';
import { isToday, isWithinLastMonth, isWithinLastWeek } from './periods';
import { expectMadridZone } from './test_zone';

beforeAll(expectMadridZone);

const unix = (date: Date) => date.getTime() / 1000;
const DAY = 24 * 3_600;

describe('isToday', () => {
  const now = new Date(2026, 9, 25, 12, 0);

  it('holds from local midnight to the last second of the local day', () => {
    expect(isToday(unix(new Date(2026, 9, 25, 0, 0)), now)).toBe(true);
    expect(isToday(unix(new Date(2026, 9, 25, 23, 59, 59)), now)).toBe(true);
    expect(isToday(unix(new Date(2026, 9, 24, 23, 59, 59)), now)).toBe(false);
    expect(isToday(unix(new Date(2026, 9, 26, 0, 0)), now)).toBe(false);
  });

  it('does not take the same day of another month or year', () => {
    expect(isToday(unix(new Date(2026, 8, 25, 12, 0)), now)).toBe(false);
    expect(isToday(unix(new Date(2025, 9, 25, 12, 0)), now)).toBe(false);
  });

  it('uses the current time by default', () => {
    expect(isToday(Date.now() / 1000)).toBe(true);
  });
});

describe.each([
  ['isWithinLastWeek', isWithinLastWeek, 7],
  ['isWithinLastMonth', isWithinLastMonth, 30],
])('%s', (_name, within, days) => {
  const now = new Date(2026, 2, 31, 12, 0);
  const nowSeconds = unix(now);

  it(`holds from now back to exactly ${days} times 24 hours`, () => {
    expect(within(nowSeconds, now)).toBe(true);
    expect(within(nowSeconds - days * DAY, now)).toBe(true);
    expect(within(nowSeconds - days * DAY - 1, now)).toBe(false);
  });

  it('counts elapsed hours, not calendar days, across the March change', () => {
    // The 23-hour day lies inside the window, so it reaches back to 11:00, one clock hour before now's 12:00.
    const oneHourEarlier = unix(new Date(2026, 2, 31 - days, 11, 0));
    expect(within(oneHourEarlier, now)).toBe(true);
    expect(within(oneHourEarlier - 1, now)).toBe(false);
  });

  it('leaves out a time in the future', () => {
    expect(within(nowSeconds + 1, now)).toBe(false);
  });
});
