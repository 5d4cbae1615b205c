// The date tests pin the clock changes of the zone the unit tests run in (TZ=Europe/Madrid): in 2026
// summer time starts on 29 March (02:00 becomes 03:00, a 23-hour day) and ends on 25 October (03:00
// becomes 02:00, a 25-hour day).
import { expect } from 'vitest';

export function expectMadridZone(): void {
  const winterOffset = new Date(2026, 0, 15).getTimezoneOffset();
  const summerOffset = new Date(2026, 6, 15).getTimezoneOffset();
  expect({ winterOffset, summerOffset }, 'run the unit tests with TZ=Europe/Madrid').toEqual({
    winterOffset: -60,
    summerOffset: -120,
  });
}

// A local time given by its UTC reading, so that the expectations do not go through the code under test.
export function utc(year: number, monthIndex: number, day: number, hour = 0, minute = 0): Date {
  return new Date(Date.UTC(year, monthIndex, day, hour, minute));
}
