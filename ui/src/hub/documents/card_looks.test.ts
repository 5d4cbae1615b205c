import { describe, expect, it } from 'vitest';

import { english } from '../../texts/english';
import { failureText, newestFirst, placeholderPairIndex, PLACEHOLDER_PAIRS } from './card_looks';

describe('placeholderPairIndex', () => {
  it.each([
    [0, 3],
    [1, 4],
    [2, 0],
    [10, 2],
    // Long ids wrap at 32 bits instead of losing precision.
    [123456789012, (() => {
      let hash = 0;
      for (const c of '123456789012') hash = (hash * 31 + c.charCodeAt(0)) % 2 ** 32;
      return hash % 5;
    })()],
  ])('id %s takes pair %s', (id, index) => {
    expect(placeholderPairIndex(id)).toBe(index);
    expect(PLACEHOLDER_PAIRS[index]).toBeDefined();
  });
});

describe('newestFirst', () => {
  it('orders by the added time, newest first, keeping ties in their order', () => {
    const records = [
      { id: 1, added_ts: 100 },
      { id: 2, added_ts: 300 },
      { id: 3, added_ts: 100 },
      { id: 4, added_ts: 200 },
    ];
    expect(newestFirst(records).map((record) => record.id)).toEqual([2, 4, 1, 3]);
    expect(records.map((record) => record.id)).toEqual([1, 2, 3, 4]);
  });
});

describe('failureText', () => {
  const documents = english.documents;
  const templates = english.templates;
  it.each([
    ['UnsupportedFileType', documents, documents.operationUnsupportedFileType],
    ['UnsupportedFileType', templates, templates.operationUnsupportedFileType],
    ['SourceUnreadable', documents, documents.operationSourceUnreadable],
    ['StorageFull', templates, templates.operationStorageFull],
    ['PermissionDenied', documents, documents.operationPermissionDenied],
    ['ReadOnlyFilesystem', templates, templates.operationPermissionDenied],
    ['TemplateUnparseable', templates, templates.operationTemplateUnparseable],
    ['StoredTemplateUnavailable', templates, templates.operationStoredTemplateUnavailable],
    // The documents section has no template texts: the operation's own message.
    ['TemplateUnparseable', documents, 'own'],
    ['StoredTemplateUnavailable', documents, 'own'],
    ['TemplateRewriteFailed', templates, 'own'],
    ['Unknown', templates, 'own'],
    ['SomethingNew', documents, 'own'],
    ['toString', documents, 'own'],
  ] as const)('%s in its section reads as the right text', (kind, section, text) => {
    expect(failureText(kind, section, 'own')).toBe(text);
  });
});
