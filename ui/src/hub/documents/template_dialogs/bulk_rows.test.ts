import { describe, expect, it } from 'vitest';

import type { TextMap } from '../../../bridge/types';

import { BULK_ROW_LIMIT, countEmptyCells, defaultFilePattern, fillDown, rowsOverEmpty } from './bulk_rows';

describe('rowsOverEmpty', () => {
  it('gives every placeholder a cell, keeps what the source had and stops at the row limit', () => {
    const source: TextMap[] = Array.from({ length: 600 }, (_, index) => ({ name: `N${index}` }));
    source[1] = { name: 'Ana', city: 'Lugo' };
    const rows = rowsOverEmpty(source, ['name', 'city', 'date']);
    expect(rows).toHaveLength(BULK_ROW_LIMIT);
    expect(rows[0]).toEqual({ name: 'N0', city: '', date: '' });
    expect(rows[1]).toEqual({ name: 'Ana', city: 'Lugo', date: '' });
    expect(rows[499]!.name).toBe('N499');
  });
});

describe('countEmptyCells', () => {
  it('counts blank and missing cells over every row and placeholder only', () => {
    const rows: TextMap[] = [
      { a: 'x', b: '  ', extra: '' },
      { a: '', b: 'y' },
      { a: '\t' },
    ];
    expect(countEmptyCells(rows, ['a', 'b'])).toBe(4);
    expect(countEmptyCells(rows, [])).toBe(0);
    expect(countEmptyCells([{ a: ' z ' }], ['a'])).toBe(0);
  });
});

describe('fillDown', () => {
  it.each([
    {
      name: 'copies the first value found, as typed, into the blank cells above and below it',
      column: ['', ' ', '  Madrid ', 'Lugo', ''],
      filled: ['  Madrid ', '  Madrid ', '  Madrid ', 'Lugo', '  Madrid '],
    },
    { name: 'changes nothing in a blank column', column: ['', ' ', ''], filled: ['', ' ', ''] },
    { name: 'changes nothing in a full column', column: ['a', 'b'], filled: ['a', 'b'] },
  ])('$name', ({ column, filled }) => {
    const rows = column.map((city, index) => ({ city, id: String(index) }));
    const result = fillDown(rows, 'city');
    expect(result.map((row) => row.city)).toEqual(filled);
    // Other columns stay as they were, and so do the rows given.
    expect(result.map((row) => row.id)).toEqual(column.map((_, index) => String(index)));
    expect(rows.map((row) => row.city)).toEqual(column);
  });
});

describe('defaultFilePattern', () => {
  it.each([
    [{ name: 'Invoice', kind: 'docx', variables: ['client_name', 'date'] }, '{{client_name}} — Invoice.docx'],
    [{ name: 'Letter', kind: 'text', variables: ['to'] }, '{{to}} — Letter.txt'],
    [{ name: 'Notice', kind: 'text', variables: [] }, 'Notice.txt'],
    [{ name: 'Notice', kind: 'docx', variables: [] }, 'Notice.docx'],
  ] as const)('%j gives %s', (template, pattern) => {
    expect(defaultFilePattern({ ...template, variables: [...template.variables] })).toBe(pattern);
  });
});
