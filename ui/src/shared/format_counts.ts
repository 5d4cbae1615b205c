// Counts as the Insights page shows them.

// "999", "1.2K", "2K", "2.5M". The range is chosen before rounding, so 999,960 reads "1000K".
export function formatCompactCount(n: number): string {
  if (typeof n !== 'number' || !Number.isFinite(n)) return '0';
  const size = Math.abs(n);
  if (size < 1_000) return String(Math.round(n));
  if (size < 1_000_000) return oneDecimal(n / 1_000) + 'K';
  return oneDecimal(n / 1_000_000) + 'M';
}

// At most one decimal, and none when the rounded value is whole ("2K", not "2.0K").
function oneDecimal(x: number): string {
  const rounded = Math.round(x * 10) / 10;
  return Number.isInteger(rounded) ? String(rounded) : rounded.toFixed(1);
}

// A whole number with the thousands grouping of the system locale. A value that is not a finite
// number shows as 0.
export function formatGroupedCount(n: number): string {
  const whole = Number.isFinite(n) ? Math.round(n) : 0;
  return whole.toLocaleString(undefined, { maximumFractionDigits: 0 });
}

// How many news articles (about 800 words each) a number of dictated words equals; never fewer than one.
export function newsArticlesFor(words: number): number {
  const articles = Math.round(words / 800);
  // A value that is not a number fails the test and also gives one article.
  return articles >= 1 ? articles : 1;
}
