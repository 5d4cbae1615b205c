import { describe, expect, it } from 'vitest';

import { failureText } from './connection_test';
import { CLOUD_MODELS, markedRowId, storedModelKind, storedValueForRow } from './cloud_models';
import { english } from '../../texts/english';

describe('a stored model id against a provider', () => {
  it.each([
    ['gemini', '', 'default'],
    ['gemini', 'gemini-flash-latest', 'listed'],
    ['gemini', 'gpt-5.4', 'foreign'],
    ['open_ai', 'claude-opus-5', 'foreign'],
    ['anthropic', 'my-finetune', 'custom'],
    // Untrimmed or differently cased ids are the user's own: sent as typed.
    ['open_ai', ' gpt-5.4', 'custom'],
    ['open_ai', 'GPT-5.4', 'custom'],
  ] as const)('%s with %j is %s', (provider, stored, kind) => {
    expect(storedModelKind(provider, stored)).toBe(kind);
  });
});

describe('choosing from the list', () => {
  it('stores the default model as the empty string and marks it while nothing is stored', () => {
    expect(storedValueForRow('gemini-flash-lite-latest', 'gemini-flash-lite-latest')).toBe('');
    expect(storedValueForRow('gemini-flash-latest', 'gemini-flash-lite-latest')).toBe('gemini-flash-latest');
    expect(markedRowId('', 'gpt-5.4-mini')).toBe('gpt-5.4-mini');
    expect(markedRowId('gpt-5.4', 'gpt-5.4-mini')).toBe('gpt-5.4');
    // Without a default answer no row is marked.
    expect(CLOUD_MODELS.open_ai.some((model) => model.id === markedRowId('', ''))).toBe(false);
  });
});

describe('failure messages', () => {
  it('has a message for each code and none for the labels or an unknown code', () => {
    expect(failureText(english.cloudErrors, 'no_api_key')).toBe(english.cloudErrors.no_api_key);
    expect(failureText(english.cloudErrors, 'retry')).toBe('');
    expect(failureText(english.cloudErrors, 'brand_new_code')).toBe('');
    expect(failureText(english.cloudErrors, 'toString')).toBe('');
  });
});
