import { describe, expect, it } from 'vitest';
import { formatDuration } from './format_duration';

describe('formatDuration', () => {
  it.each([
    [0, 'under a minute', 'menos de un minuto'],
    [29, 'under a minute', 'menos de un minuto'],
    [30, '1 min', '1 min'],
    [89, '1 min', '1 min'],
    [90, '2 mins', '2 min'],
    [12 * 60, '12 mins', '12 min'],
    [59 * 60 + 29, '59 mins', '59 min'],
    [59 * 60 + 30, '1h', '1h'],
    [3_600, '1h', '1h'],
    [3_900, '1h 5m', '1h 5m'],
    [2 * 3_600, '2h', '2h'],
  ])('writes %d seconds as "%s" and "%s"', (seconds, english, spanish) => {
    expect(formatDuration(seconds)).toBe(english);
    expect(formatDuration(seconds, 'english')).toBe(english);
    expect(formatDuration(seconds, 'spanish')).toBe(spanish);
  });

  it('writes a value that is not a number as under a minute', () => {
    expect(formatDuration(Number.NaN)).toBe('under a minute');
  });
});
