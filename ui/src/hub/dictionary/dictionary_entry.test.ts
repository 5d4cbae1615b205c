import { describe, expect, it } from 'vitest';

import type { DictionaryEntry } from '../../bridge/types';
import { dictionaryDraft, joinMishears, parseMishears, searchDictionary } from './dictionary_entry';

describe('parseMishears', () => {
  it.each([
    ['', []],
    ['   ', []],
    [',', []],
    [', ,,', []],
    ['car man', ['car man']],
    ['car man, Carmin, Karman', ['car man', 'Carmin', 'Karman']],
    [',car man,', ['car man']],
    ['car man,,Carmin', ['car man', 'Carmin']],
    ['  car man  ,\tCarmin ', ['car man', 'Carmin']],
    // Typed order and repeats are the user's.
    ['b, a, b', ['b', 'a', 'b']],
    // Only commas separate: other punctuation is part of a form.
    ['Dr. Ruiz; doctor ruiz', ['Dr. Ruiz; doctor ruiz']],
    ['line\nbreak, x', ['line\nbreak', 'x']],
  ])('%j gives %j', (text, mishears) => {
    expect(parseMishears(text)).toEqual(mishears);
  });

  it('reads back what the editor shows for a stored entry', () => {
    const stored = ['car man', 'Carmin', 'car man'];
    expect(parseMishears(joinMishears(stored))).toEqual(stored);
  });
});

describe('dictionaryDraft', () => {
  it.each([
    ['Carmen', 'car men', { correct: 'Carmen', mishears: ['car men'] }],
    ['  Carmen \n', '', { correct: 'Carmen', mishears: [] }],
    ['Carmen', ' , ', { correct: 'Carmen', mishears: [] }],
    ['', 'car men', null],
    ['  \t\n ', 'car men', null],
  ])('%j with %j', (correct, mishears, draft) => {
    expect(dictionaryDraft(correct, mishears)).toEqual(draft);
  });
});

describe('searchDictionary', () => {
  const entries: DictionaryEntry[] = [
    { correct: 'Carmen', mishears: ['car men'], auto: false },
    { correct: 'Kubernetes', mishears: ['cooper net ease'], auto: true },
    { correct: 'CARMENCITA', mishears: [], auto: false },
  ];
  const found = (query: string) => searchDictionary(entries, query).map((entry) => entry.correct);

  it.each([
    ['', ['Carmen', 'Kubernetes', 'CARMENCITA']],
    ['   ', ['Carmen', 'Kubernetes', 'CARMENCITA']],
    ['carmen', ['Carmen', 'CARMENCITA']],
    ['  NET', ['Kubernetes']],
    // A heard form is never searched.
    ['car men', []],
    ['cooper', []],
    ['zzz', []],
  ])('%j finds %j, in the core order', (query, correct) => {
    expect(found(query)).toEqual(correct);
  });
});
