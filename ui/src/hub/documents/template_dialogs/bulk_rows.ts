// The rows of a bulk run: one map from placeholder to text per document to write.
import type { TemplateEntry, TextMap } from '../../../bridge/types';

// The most rows one bulk run may hold; the core's CSV import stops at the same number.
export const BULK_ROW_LIMIT = 500;

export function emptyRow(variables: readonly string[]): TextMap {
  return Object.fromEntries(variables.map((name) => [name, '']));
}

// Rows from outside the table (a CSV import, the previous run) laid over empty rows, so a placeholder
// the source lacks reads as an empty cell; never more than the row limit.
export function rowsOverEmpty(rows: readonly TextMap[], variables: readonly string[]): TextMap[] {
  return rows.slice(0, BULK_ROW_LIMIT).map((row) => ({ ...emptyRow(variables), ...row }));
}

// Blank after trimming; a missing cell counts as blank.
export function isBlankCell(text: string | undefined): boolean {
  return (text ?? '').trim() === '';
}

export function countEmptyCells(rows: readonly TextMap[], variables: readonly string[]): number {
  let empty = 0;
  for (const row of rows) for (const name of variables) if (isBlankCell(row[name])) empty += 1;
  return empty;
}

// Copies the column's first non-blank text, as typed, into every blank cell of the column; the rows
// unchanged when the column is blank throughout.
export function fillDown(rows: readonly TextMap[], variable: string): TextMap[] {
  const source = rows.find((row) => !isBlankCell(row[variable]));
  if (source === undefined) return [...rows];
  const text = source[variable]!;
  return rows.map((row) => (isBlankCell(row[variable]) ? { ...row, [variable]: text } : row));
}

export function templateExtension(kind: TemplateEntry['kind']): string {
  return kind === 'text' ? 'txt' : 'docx';
}

// "{{client_name}} — Invoice.docx": the first placeholder, then the template's name and extension.
export function defaultFilePattern(template: Pick<TemplateEntry, 'name' | 'kind' | 'variables'>): string {
  const file = `${template.name}.${templateExtension(template.kind)}`;
  const first = template.variables[0];
  return first === undefined ? file : `{{${first}}} — ${file}`;
}
