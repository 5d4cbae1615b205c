import { beforeAll, describe, expect, it } from 'vitest';

import type { HistoryEntry } from '../../bridge/types';
import { expectMadridZone } from '../../shared/test_zone';
import { activeFilterCount, filterHistory, groupByDay, historyApps, NO_FILTERS, type HistoryFilters } from './history_filter';

beforeAll(expectMadridZone);

// Tuesday 27 October 2026, 09:00 in Madrid; summer time ended on the 25th, so the last week holds a
// 25-hour day.
const now = new Date(2026, 9, 27, 9, 0);
const at = (date: Date) => date.getTime() / 1000;
const DAY = 86_400;

function entry(fields: Partial<HistoryEntry>): HistoryEntry {
  return { ts_unix: at(now) - 60, text: 'hello', words: 10, app: null, tag: null, transform: null, clip: false, cloud_instruction: null, ...fields };
}

const filters = (fields: Partial<HistoryFilters>): HistoryFilters => ({ search: '', ...NO_FILTERS, ...fields });

describe('filterHistory', () => {
  it.each([
    ['search, trimmed and in any case', filters({ search: '  QUARTERLY ' }), entry({ text: 'The quarterly plan' }), true],
    ['search missing from the text', filters({ search: 'budget' }), entry({ text: 'The quarterly plan' }), false],
    ['today from local midnight', filters({ period: 'today' }), entry({ ts_unix: at(new Date(2026, 9, 27, 0, 0)) }), true],
    ['today is not the last 24 hours', filters({ period: 'today' }), entry({ ts_unix: at(new Date(2026, 9, 26, 23, 59)) }), false],
    ['week: exactly seven days ago', filters({ period: 'week' }), entry({ ts_unix: at(now) - 7 * DAY }), true],
    ['week: one second more', filters({ period: 'week' }), entry({ ts_unix: at(now) - 7 * DAY - 1 }), false],
    ['week: the future never passes', filters({ period: 'week' }), entry({ ts_unix: at(now) + 1 }), false],
    ['month: thirty days ago', filters({ period: 'month' }), entry({ ts_unix: at(now) - 30 * DAY }), true],
    ['app exactly', filters({ app: 'code.exe' }), entry({ app: 'Code.exe' }), false],
    ['app without one', filters({ app: 'code.exe' }), entry({ app: null }), false],
    ['19 words are short', filters({ length: 'short' }), entry({ words: 19 }), true],
    ['75 words are medium', filters({ length: 'medium' }), entry({ words: 75 }), true],
    ['76 words are long', filters({ length: 'long' }), entry({ words: 76 }), true],
    ['76 words are not medium', filters({ length: 'medium' }), entry({ words: 76 }), false],
    ['tag exactly', filters({ tag: 'work' }), entry({ tag: 'Work' }), false],
    ['every filter at once', filters({ search: 'plan', period: 'week', app: 'a', length: 'short', tag: 't' }), entry({ text: 'plan', app: 'a', words: 3, tag: 't' }), true],
  ])('%s', (_name, chosen, candidate, shown) => {
    expect(filterHistory([candidate], chosen, now)).toEqual(shown ? [candidate] : []);
  });

  it('counts period, application, length and tag as filters, never the search text', () => {
    expect(activeFilterCount(filters({ search: 'x' }))).toBe(0);
    expect(activeFilterCount(filters({ period: 'today', app: 'a', length: 'long', tag: 't' }))).toBe(4);
  });

  it('offers each application once, sorted, without blanks', () => {
    expect(historyApps([entry({ app: 'slack.exe' }), entry({ app: '' }), entry({ app: 'code.exe' }), entry({ app: 'slack.exe' })])).toEqual([
      'code.exe',
      'slack.exe',
    ]);
  });
});

describe('groupByDay', () => {
  it('groups by local day in order of first appearance, across the 25-hour day', () => {
    const entries = [
      entry({ ts_unix: at(new Date(2026, 9, 27, 8, 0)), text: 'a' }),
      entry({ ts_unix: at(new Date(2026, 9, 26, 23, 30)), text: 'b' }),
      entry({ ts_unix: at(new Date(2026, 9, 25, 2, 30)), text: 'c' }),
      entry({ ts_unix: at(new Date(2026, 9, 25, 0, 10)), text: 'd' }),
      entry({ ts_unix: at(new Date(2026, 2, 5, 12, 0)), text: 'e' }),
    ];
    const groups = (language: 'english' | 'spanish') =>
      groupByDay(entries, now, language).map((group) => [group.label, group.entries.map((e) => e.text).join('')]);
    expect(groups('english')).toEqual([['Today', 'a'], ['Yesterday', 'b'], ['Oct 25', 'cd'], ['Mar 5', 'e']]);
    expect(groups('spanish')).toEqual([['Hoy', 'a'], ['Ayer', 'b'], ['25 oct', 'cd'], ['5 mar', 'e']]);
  });
});
