import { beforeAll, describe, expect, it } from 'vitest';

import type { Note } from '../../bridge/types';
import { expectMadridZone, utc } from '../../shared/test_zone';
import { newestFirst, noteDate, noteMatches, noteTags, TAG_COLOR_SETS, tagColors, wordCount } from './notes_view';

beforeAll(expectMadridZone);

const note = (id: number, fields: Partial<Note> = {}): Note => ({
  id,
  title: '',
  text: '',
  tag: null,
  created_ts: 0,
  updated_ts: id,
  ...fields,
});

describe('tags and their colours', () => {
  it('sorts the distinct tags and colours them by place, shifting when an earlier tag comes', () => {
    const notes = [note(1, { tag: 'work' }), note(2, { tag: 'home' }), note(3, { tag: 'ideas' }), note(4, { tag: 'work' }), note(5, { tag: '' })];
    const tags = noteTags(notes);
    expect(tags).toEqual(['home', 'ideas', 'work']);
    expect(['home', 'ideas', 'work'].map((tag) => tagColors(tag, tags))).toEqual(TAG_COLOR_SETS.slice(0, 3));

    const withArt = noteTags([...notes, note(6, { tag: 'art' })]);
    expect(['home', 'ideas', 'work'].map((tag) => tagColors(tag, withArt))).toEqual(TAG_COLOR_SETS.slice(1, 4));
    // A tag being typed that no note has yet takes the next set.
    expect(tagColors('zebra', tags)).toBe(TAG_COLOR_SETS[3]);
    expect(tagColors('x', Array.from({ length: 9 }, (_, i) => `t${i}`))).toBe(TAG_COLOR_SETS[1]);
  });
});

describe('noteMatches', () => {
  const titled = note(1, { title: 'Budget Plan', text: 'numbers', tag: 'work' });
  it.each([
    ['a word of the title only', 'budget', '', true],
    ['the text, ignoring case and outer spaces', '  NUMB ', '', true],
    ['a word in neither', 'holiday', '', false],
    ['the tag filter alone', '', 'work', true],
    ['another tag', '', 'home', false],
    ['search and tag together', 'plan', 'home', false],
  ])('%s', (_case, search, tag, shown) => {
    expect(noteMatches(titled, search, tag)).toBe(shown);
  });
});

it('orders newest change first', () => {
  expect(newestFirst([note(1), note(3), note(2)]).map((n) => n.id)).toEqual([3, 2, 1]);
});

it.each([
  ['', 0],
  ['   \n ', 0],
  ['one', 1],
  ['  two\n\twords  ', 2],
])('wordCount(%j) is %d', (text, count) => {
  expect(wordCount(text)).toBe(count);
});

it('writes the date in the interface language', () => {
  const seconds = utc(2026, 2, 5, 12, 0).getTime() / 1000;
  expect(noteDate(seconds, 'english')).toBe('Mar 5');
  expect(noteDate(seconds, 'spanish')).toBe('5 mar');
});
