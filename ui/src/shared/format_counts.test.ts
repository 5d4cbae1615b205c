import { describe, expect, it } from 'vitest';
import { formatCompactCount, formatGroupedCount, newsArticlesFor } from './format_counts';

describe('formatCompactCount', () => {
  it.each([
    [0, '0'],
    [999, '999'],
    [999.5, '1000'],
    [12.4, '12'],
    [1_000, '1K'],
    [1_234, '1.2K'],
    [1_950, '2K'],
    [-1_500, '-1.5K'],
    [999_960, '1000K'],
    [2_500_000, '2.5M'],
    [3_000_000, '3M'],
    [1_234_567_890, '1234.6M'],
  ])('writes %d as %s', (n, text) => {
    expect(formatCompactCount(n)).toBe(text);
  });

  it('writes a value that is not a finite number as 0', () => {
    expect(formatCompactCount(Number.NaN)).toBe('0');
    expect(formatCompactCount(Number.POSITIVE_INFINITY)).toBe('0');
    expect(formatCompactCount(undefined as unknown as number)).toBe('0');
  });
});

describe('formatGroupedCount', () => {
  it('rounds to a whole number before grouping', () => {
    expect(formatGroupedCount(1_234_566.6)).toBe((1_234_567).toLocaleString());
    expect(formatGroupedCount(0.4)).toBe('0');
  });

  it('shows a value that is not a finite number as 0', () => {
    expect(formatGroupedCount(Number.NaN)).toBe('0');
  });
});

describe('newsArticlesFor', () => {
  it.each([
    [0, 1],
    [399, 1],
    [1_200, 2],
    [8_000, 10],
  ])('counts %d words as %d articles', (words, articles) => {
    expect(newsArticlesFor(words)).toBe(articles);
  });

  it('counts a value that is not a number as one article', () => {
    expect(newsArticlesFor(Number.NaN)).toBe(1);
    expect(newsArticlesFor(undefined as unknown as number)).toBe(1);
  });
});
