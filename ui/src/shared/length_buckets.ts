// The length filter of the history, by a dictation's word count.
import type { Language } from '../texts/texts';

export type LengthBucket = 'short' | 'medium' | 'long';

// Below 20 words short, 20 to 75 medium (75 included), above 75 long.
export function lengthBucket(words: number): LengthBucket {
  if (words < 20) return 'short';
  if (words <= 75) return 'medium';
  return 'long';
}

const LABELS: Record<Language, Record<LengthBucket, string>> = {
  english: { short: 'Short (< 20 words)', medium: 'Medium (20–75 words)', long: 'Long (75+ words)' },
  spanish: { short: 'Corta (< 20 palabras)', medium: 'Media (20–75 palabras)', long: 'Larga (75+ palabras)' },
};

export function lengthBucketLabels(language: Language = 'english'): Record<LengthBucket, string> {
  return LABELS[language];
}
