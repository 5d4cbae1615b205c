import { describe, expect, it } from 'vitest';

import type { SnippetEntry } from '../../bridge/types';
import { searchSnippets, snippetDraft } from './snippet_entry';

describe('snippetDraft', () => {
  it.each([
    ['sig', 'Ana', { trigger: 'sig', expansion: 'Ana' }],
    ['  my sig \n', '\n\n  Hi,\n\nAna\n\n', { trigger: 'my sig', expansion: 'Hi,\n\nAna' }],
    // Inner line breaks and the spaces that start an inner line stay.
    ['addr', 'Street 1\n  Floor 2\r\nMadrid', { trigger: 'addr', expansion: 'Street 1\n  Floor 2\r\nMadrid' }],
    ['', 'Ana', null],
    [' \n\t', 'Ana', null],
    ['sig', '', null],
    ['sig', '\n \n', null],
  ])('%j with %j', (trigger, expansion, draft) => {
    expect(snippetDraft(trigger, expansion)).toEqual(draft);
  });
});

describe('searchSnippets', () => {
  const snippets: SnippetEntry[] = [
    { trigger: "Nuvra's email", expansion: 'hello@example.com' },
    { trigger: 'addr', expansion: 'Calle Mayor 1\nMADRID' },
    { trigger: 'phone', expansion: '+1 555 010 0123' },
  ];
  const found = (query: string) => searchSnippets(snippets, query).map((snippet) => snippet.trigger);

  it.each([
    ['', ["Nuvra's email", 'addr', 'phone']],
    [' \t ', ["Nuvra's email", 'addr', 'phone']],
    ['EMAIL', ["Nuvra's email"]],
    // Text only inside an expansion, across its line break too.
    ['madrid', ['addr']],
    ['mayor 1\nmad', ['addr']],
    ['  555 ', ['phone']],
    ['e', ["Nuvra's email", 'addr', 'phone']],
    ['nothing here', []],
  ])('%j finds %j', (query, triggers) => {
    expect(found(query)).toEqual(triggers);
  });
});
