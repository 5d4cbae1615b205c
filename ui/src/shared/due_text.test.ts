import { beforeAll, describe, expect, it } from 'vitest';
import { formatDueText } from './due_text';
import { expectMadridZone } from './test_zone';

beforeAll(expectMadridZone);

const seconds = (date: Date) => date.getTime() / 1000;

describe('formatDueText', () => {
  const now = new Date(2026, 2, 5, 14, 0);

  it.each([
    ['earlier today', new Date(2026, 2, 5, 9, 5), 'Today at 9:05 am', 'Hoy a las 9:05 am'],
    ['at midnight tonight', new Date(2026, 2, 6, 0, 0), 'Tomorrow at 12:00 am', 'Mañana a las 12:00 am'],
    ['tomorrow', new Date(2026, 2, 6, 9, 5), 'Tomorrow at 9:05 am', 'Mañana a las 9:05 am'],
    ['yesterday', new Date(2026, 2, 4, 23, 59), 'Yesterday at 11:59 pm', 'Ayer a las 11:59 pm'],
    ['eight days ahead', new Date(2026, 2, 13, 9, 5), 'Mar 13 at 9:05 am', '13 de mar a las 9:05 am'],
    ['two days ago', new Date(2026, 2, 3, 18, 30), 'Mar 3 at 6:30 pm', '3 de mar a las 6:30 pm'],
    ['in another year, without the year', new Date(2027, 0, 2, 12, 0), 'Jan 2 at 12:00 pm', '2 de ene a las 12:00 pm'],
  ])('writes a time %s', (_case, due, english, spanish) => {
    expect(formatDueText(seconds(due), now)).toBe(english);
    expect(formatDueText(seconds(due), now, 'spanish')).toBe(spanish);
  });

  it('says Tomorrow across the 23-hour day of the March change', () => {
    expect(formatDueText(seconds(new Date(2026, 2, 30, 9, 5)), new Date(2026, 2, 29, 8, 0))).toBe('Tomorrow at 9:05 am');
  });

  it('counts two days across the 25-hour day of the October change', () => {
    expect(formatDueText(seconds(new Date(2026, 9, 26, 0, 30)), new Date(2026, 9, 24, 20, 0))).toBe(
      'Oct 26 at 12:30 am',
    );
  });

  it('reads the repeated hour of the October change on the same day', () => {
    // 02:30 occurs twice on 25 October; both are today.
    const first = Date.UTC(2026, 9, 25, 0, 30) / 1000;
    const second = Date.UTC(2026, 9, 25, 1, 30) / 1000;
    const evening = new Date(2026, 9, 25, 20, 0);
    expect(formatDueText(first, evening)).toBe('Today at 2:30 am');
    expect(formatDueText(second, evening)).toBe('Today at 2:30 am');
  });
});
