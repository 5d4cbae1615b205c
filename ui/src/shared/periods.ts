// The period filters of the history. A time in the future is in neither window.

const WEEK_MS = 7 * 24 * 3_600_000;
const MONTH_MS = 30 * 24 * 3_600_000;

export function isToday(unixSeconds: number, now: Date = new Date()): boolean {
  const date = new Date(unixSeconds * 1000);
  return (
    date.getFullYear() === now.getFullYear() && date.getMonth() === now.getMonth() && date.getDate() === now.getDate()
  );
}

export function isWithinLastWeek(unixSeconds: number, now: Date = new Date()): boolean {
  return isWithin(unixSeconds, now, WEEK_MS);
}

export function isWithinLastMonth(unixSeconds: number, now: Date = new Date()): boolean {
  return isWithin(unixSeconds, now, MONTH_MS);
}

function isWithin(unixSeconds: number, now: Date, windowMs: number): boolean {
  const age = now.getTime() - unixSeconds * 1000;
  return age >= 0 && age <= windowMs;
}
