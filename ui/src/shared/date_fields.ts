// The values of the reminder editors' date and time fields ("YYYY-MM-DD", "HH:MM"), in local time,
// and the reading of them back into Unix seconds.

function twoDigits(n: number): string {
  return String(n).padStart(2, '0');
}

export function formatIsoDate(date: Date): string {
  return `${String(date.getFullYear()).padStart(4, '0')}-${twoDigits(date.getMonth() + 1)}-${twoDigits(date.getDate())}`;
}

// Today moved by n calendar days (not n times 24 hours, which lands on the wrong day next to a clock
// change); month and year carry over.
export function isoDateInDays(n: number, now: Date = new Date()): string {
  return formatIsoDate(new Date(now.getFullYear(), now.getMonth(), now.getDate() + n));
}

export function formatTime24(date: Date): string {
  return `${twoDigits(date.getHours())}:${twoDigits(date.getMinutes())}`;
}

// "2026-03-05" and "09:05" as Unix seconds of that local time, or null when either text lacks a
// piece or holds a piece that is not a number. Pieces past the day and past the minute (seconds) are
// ignored; values out of range carry over as a calendar does ("2026-02-30" is 2 March).
export function parseLocalDateTime(dateText: string, timeText: string): number | null {
  const dateParts = dateText.split('-').slice(0, 3).map(toNumber);
  const timeParts = timeText.split(':').slice(0, 2).map(toNumber);
  if (dateParts.length < 3 || timeParts.length < 2) return null;
  const [year, month, day] = dateParts as [number, number, number];
  const [hour, minute] = timeParts as [number, number];
  if ([year, month, day, hour, minute].some(Number.isNaN)) return null;
  // setFullYear rather than the Date constructor, which reads the years 0 to 99 as 1900 to 1999.
  const date = new Date(0);
  date.setFullYear(year, month - 1, day);
  date.setHours(hour, minute, 0, 0);
  const millis = date.getTime();
  return Number.isNaN(millis) ? null : Math.floor(millis / 1000);
}

// An empty or blank piece is not a number (Number would read it as 0).
function toNumber(piece: string): number {
  return piece.trim() === '' ? Number.NaN : Number(piece);
}
