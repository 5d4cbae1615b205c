import { describe, expect, it } from 'vitest';
import { lengthBucket, lengthBucketLabels } from './length_buckets';

describe('lengthBucket', () => {
  it.each([
    [0, 'short'],
    [19, 'short'],
    [20, 'medium'],
    [75, 'medium'],
    [76, 'long'],
    [5_000, 'long'],
  ])('puts %d words in %s', (words, bucket) => {
    expect(lengthBucket(words)).toBe(bucket);
  });
});

describe('lengthBucketLabels', () => {
  it('labels the buckets in both languages, English by default', () => {
    expect(lengthBucketLabels()).toEqual({
      short: 'Short (< 20 words)',
      medium: 'Medium (20–75 words)',
      long: 'Long (75+ words)',
    });
    expect(lengthBucketLabels('spanish').medium).toBe('Media (20–75 palabras)');
  });
});
