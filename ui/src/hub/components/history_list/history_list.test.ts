import { describe, expect, it } from 'vitest';

import { tagToCommit, textToCommit } from './commits';
import { listOrEmpty, mayHaveMore, needsWholeHistory, WHOLE_HISTORY_LIMIT } from './paging';

describe('committing an inline edit', () => {
  it.each([
    ['a new tag, trimmed', 'work', '  home ', 'home'],
    ['a first tag', null, 'home', 'home'],
    ['blanks clear the tag', 'work', '   ', null],
    ['the unchanged tag sends nothing', 'work', ' work ', undefined],
    ['nothing typed on an untagged entry sends nothing', null, '  ', undefined],
  ])('tag: %s', (_name, oldTag, typed, sent) => {
    expect(tagToCommit(oldTag, typed)).toBe(sent);
  });

  it.each([
    ['a new text, trimmed', 'old', '  new text \n', 'new text'],
    ['blanks keep the old text', 'old', ' \n\t ', undefined],
    ['the same text sends nothing', 'old', 'old  ', undefined],
  ])('text: %s', (_name, oldText, typed, sent) => {
    expect(textToCommit(oldText, typed)).toBe(sent);
  });
});

describe('paging', () => {
  const list = (length: number) => Array.from({ length }, (_, i) => i);

  it('offers more while the list is as long as the limit, not before the first answer', () => {
    expect(mayHaveMore(null, 200)).toBe(false);
    expect(mayHaveMore(list(199), 200)).toBe(false);
    expect(mayHaveMore(list(200), 200)).toBe(true);
  });

  it('loads the whole history once when narrowing a list that may have more', () => {
    expect(needsWholeHistory(list(200), 200, true)).toBe(true);
    expect(needsWholeHistory(list(200), 200, false)).toBe(false);
    expect(needsWholeHistory(list(150), 200, true)).toBe(false);
    // A history that fills the whole-history limit is not asked for again and again.
    expect(needsWholeHistory(list(WHOLE_HISTORY_LIMIT), WHOLE_HISTORY_LIMIT, true)).toBe(false);
  });

  it('takes a missing list for an empty one', () => {
    expect(listOrEmpty(null)).toEqual([]);
    expect(listOrEmpty([1])).toEqual([1]);
  });
});
