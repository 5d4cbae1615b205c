import { describe, expect, it } from 'vitest';

import { editorCardKey, filterBySearch, openedFor, toggledAdding, type EditorState } from './keyed_list';

interface Row {
  key: string;
  text: string;
}
const keyOf = (row: Row) => row.key;
const a: Row = { key: 'a', text: 'one' };
const b: Row = { key: 'b', text: 'two' };

describe('filterBySearch', () => {
  it('keeps the given order and never changes the list it was handed', () => {
    const rows = [b, a];
    const shown = filterBySearch(rows, ' ', (row) => [row.text]);
    expect(shown).toEqual([b, a]);
    expect(shown).not.toBe(rows);
    expect(filterBySearch(rows, 'O', (row) => [row.text])).toEqual([b, a]);
    expect(filterBySearch(rows, 'ne', (row) => [row.text])).toEqual([a]);
  });
});

describe('the editor', () => {
  const closed: EditorState<Row> = { mode: 'closed' };
  const adding: EditorState<Row> = { mode: 'adding' };
  const editingA: EditorState<Row> = { mode: 'editing', item: a };

  it.each([
    ['closed', closed, adding],
    ['adding', adding, closed],
    ['editing', editingA, adding],
  ] as const)('the add button on %s', (_name, state, next) => {
    expect(toggledAdding(state)).toEqual(next);
  });

  it('keeps the card of the record already open, and draws a new one for another', () => {
    // The same record loaded again (a new object after a reload) keeps its card.
    const again = openedFor(editingA, { ...a }, keyOf);
    expect(again).toBe(editingA);
    expect(editorCardKey(again, keyOf)).toBe(editorCardKey(editingA, keyOf));

    const other = openedFor(editingA, b, keyOf);
    expect(other).toEqual({ mode: 'editing', item: b });
    expect(new Set([closed, adding, editingA, other].map((state) => editorCardKey(state, keyOf))).size).toBe(4);
    expect(openedFor(adding, a, keyOf)).toEqual(editingA);
  });
});
