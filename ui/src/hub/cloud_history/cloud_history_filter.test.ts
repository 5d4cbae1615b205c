import { describe, expect, it } from 'vitest';

import type { CloudHistoryItem } from '../../bridge/types';
import { activeCloudFilterCount, cloudHistoryTags, filterCloudHistory, type CloudHistoryFilters } from './cloud_history_filter';

function item(id: number, fields: Partial<CloudHistoryItem> = {}): CloudHistoryItem {
  return {
    id,
    ts_unix: 1_800_000_000 - id,
    provider: 'gemini',
    instruction: 'summarize this',
    text: 'An answer',
    model: 'gemini-flash',
    input_tokens: 10,
    output_tokens: 20,
    truncated: false,
    app: null,
    tag: null,
    ...fields,
  };
}

const items = [
  item(1, { instruction: 'Translate the MEMO', text: 'Hola' }),
  item(2, { provider: 'anthropic', text: 'A memo about budgets', tag: 'work' }),
  item(3, { provider: 'open_ai', tag: 'home' }),
];
const shown = (fields: Partial<CloudHistoryFilters>) =>
  filterCloudHistory(items, { search: '', provider: 'all', tag: '', ...fields }).map((entry) => entry.id);

describe('filterCloudHistory', () => {
  it.each([
    ['everything without filters', {}, [1, 2, 3]],
    ['search in the instruction or the answer, in any case', { search: 'Memo' }, [1, 2]],
    ['a provider', { provider: 'open_ai' as const }, [3]],
    ['a tag', { tag: 'work' }, [2]],
    ['all of them together', { search: 'memo', provider: 'anthropic' as const, tag: 'work' }, [2]],
    ['nothing left', { search: 'memo', tag: 'home' }, []],
  ])('%s', (_name, fields, ids) => {
    expect(shown(fields)).toEqual(ids);
  });

  it('counts the provider and the tag, never the search text', () => {
    expect(activeCloudFilterCount({ search: 'x', provider: 'all', tag: '' })).toBe(0);
    expect(activeCloudFilterCount({ search: '', provider: 'gemini', tag: 'work' })).toBe(2);
  });

  it('offers the distinct tags of the loaded answers, sorted', () => {
    expect(cloudHistoryTags([...items, item(4, { tag: 'home' })])).toEqual(['home', 'work']);
  });
});
