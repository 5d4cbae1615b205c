import { describe, expect, it } from 'vitest';

import type { StorageIssue } from '../../bridge/types';
import { joinPlaces, storagePlan, storePage } from './storage_issues';

const issue = (store: string, reason = 'decrypt failed', locked = true): StorageIssue => ({ store, reason, locked });

describe('storagePlan', () => {
  it('says nothing before an answer or for an empty list', () => {
    expect(storagePlan(null)).toEqual({ kind: 'none' });
    expect(storagePlan([])).toEqual({ kind: 'none' });
  });

  it('lets a keychain issue stand alone, wherever it is in the list', () => {
    expect(storagePlan([issue('notes'), issue('keychain', 'stored key is malformed')])).toEqual({
      kind: 'keychain',
      reason: 'stored key is malformed',
    });
  });

  it('names each place once in order of appearance, per-file stores included', () => {
    const plan = storagePlan([issue('document/a.pdf', 'unreadable', false), issue('templates'), issue('stats'), issue('usage_insights')]);
    expect(plan).toMatchObject({ kind: 'stores', places: ['documents', 'insights'], perFileHint: true });
  });

  it('offers one reset per locked resettable store and one retry per store with its last write failure', () => {
    const plan = storagePlan([
      issue('notes'),
      issue('tasks', 'write failed: permission denied', false),
      issue('notes'),
      issue('recording/7.wav'),
      issue('keychainish'),
      issue('snippets', 'decrypt failed', false),
      issue('tasks', 'write failed: storage full', false),
      issue('contacts', 'write failed: read-only filesystem', false),
    ]);
    expect(plan).toMatchObject({
      resetRows: ['notes'],
      retryRows: [
        { store: 'tasks', reason: 'write failed: storage full' },
        { store: 'contacts', reason: 'write failed: read-only filesystem' },
      ],
    });
  });

  it('has no place for stores it does not know', () => {
    expect(storagePlan([issue('mystery')])).toMatchObject({ places: [], resetRows: [], perFileHint: false });
    expect(storePage('mystery')).toBeNull();
    expect(storePage('cloud_history')).toBe('cloud');
  });
});

describe('joinPlaces', () => {
  it.each([
    [['Notes'], 'english', 'Notes'],
    [['Notes', 'Tasks'], 'english', 'Notes and Tasks'],
    [['Notes', 'Tasks', 'Snippets'], 'english', 'Notes, Tasks, and Snippets'],
    [['Notas', 'Tareas'], 'spanish', 'Notas y Tareas'],
    [['Notas', 'Tareas', 'Fragmentos'], 'spanish', 'Notas, Tareas y Fragmentos'],
  ] as const)('%j in %s gives %s', (labels, language, text) => {
    expect(joinPlaces(labels, language)).toBe(text);
  });
});
