import { describe, expect, it } from 'vitest';

import { DEFAULT_SETTINGS } from '../bridge/fallbacks';
import type { CleanupLevel, CleanupMode, Hotkey, Settings } from '../bridge/types';
import {
  asrModelKind,
  cleanupChoiceOf,
  commitTrimmedText,
  hotkeyChoices,
  restartNotes,
  shownAccent,
  shownBackground,
  shownHotkey,
  withCleanupChoice,
} from './settings_choices';

const settings = (changes: Partial<Settings>): Settings => ({ ...DEFAULT_SETTINGS, ...changes });

describe('clean-up choice', () => {
  it.each<[CleanupMode, CleanupLevel, string]>([
    ['local', 'light', 'half'],
    ['local', 'none', 'half'],
    ['local', 'high', 'half'],
    ['raw', 'none', 'none'],
    ['raw', 'light', 'none'],
  ])('mode %s with level %s shows %s', (mode, level, shown) => {
    expect(cleanupChoiceOf(settings({ cleanup_mode: mode, cleanup_level: level }))).toBe(shown);
  });

  it('writes mode and level together, never a level above light', () => {
    const medium = settings({ cleanup_mode: 'local', cleanup_level: 'medium', display_name: 'Ana' });
    expect(withCleanupChoice(medium, 'half')).toEqual({ ...medium, cleanup_mode: 'local', cleanup_level: 'light' });
    expect(withCleanupChoice(medium, 'none')).toEqual({ ...medium, cleanup_mode: 'raw', cleanup_level: 'none' });
    // The current record is never changed in place.
    expect(medium.cleanup_level).toBe('medium');
  });
});

describe('transcription model kind', () => {
  it.each([
    ['base', 'asr_base'],
    ['small', 'asr_small'],
    ['large', 'asr_small'],
  ])('%s downloads %s', (model, kind) => {
    expect(asrModelKind(model)).toBe(kind);
  });
});

describe('push-to-talk key', () => {
  it('offers Left Ctrl on Windows and Fn elsewhere', () => {
    expect(hotkeyChoices('windows')).toEqual(['left_control', 'left_shift', 'right_shift']);
    expect(hotkeyChoices('macos')).toEqual(['fn', 'left_shift', 'right_shift']);
    expect(hotkeyChoices('linux')).toEqual(['fn', 'left_shift', 'right_shift']);
  });

  it.each<[Hotkey, string, Hotkey]>([
    ['fn', 'windows', 'left_control'],
    ['left_control', 'windows', 'left_control'],
    ['right_shift', 'windows', 'right_shift'],
    ['fn', 'macos', 'fn'],
    ['left_control', 'macos', 'left_control'],
  ])('stored %s on %s shows %s', (stored, platform, shown) => {
    expect(shownHotkey(stored, platform)).toBe(shown);
  });
});

describe('accent and theme', () => {
  it.each([
    ['teal', 'teal'],
    ['sage', 'sage'],
    ['purple', 'magenta'],
    ['', 'magenta'],
    ['Teal', 'magenta'],
  ])('accent %j shows %s', (stored, shown) => {
    expect(shownAccent(stored)).toBe(shown);
  });

  it.each([
    ['light', 'light'],
    ['dark', 'dark'],
    ['system', 'dark'],
    ['Light', 'dark'],
  ])('theme %j shows %s', (stored, shown) => {
    expect(shownBackground(stored)).toBe(shown);
  });
});

describe('text field commit', () => {
  it.each([
    ['  Ana  ', 'Bea', 'Ana', true],
    ['  Ana\n', 'Ana', 'Ana', false],
    ['Ana', 'Ana', 'Ana', false],
    ['   ', 'Ana', '', true],
    ['', '', '', false],
    ['Best,\nAna ', 'Best,\nAna', 'Best,\nAna', false],
  ])('draft %j over stored %j shows %j, changed %s', (draft, stored, text, changed) => {
    expect(commitTrimmedText(draft, stored)).toEqual({ text, changed });
  });
});

describe('restart notes', () => {
  const launch = { language: 'spanish', hotkey: 'fn' } as const;

  it.each<[string, Settings['language'], Hotkey, string, { language: boolean; hotkey: boolean }]>([
    ['nothing changed', 'spanish', 'fn', 'windows', { language: false, hotkey: false }],
    ['the language changed', 'english', 'fn', 'windows', { language: true, hotkey: false }],
    ['Fn became Left Ctrl on Windows: the same key', 'spanish', 'left_control', 'windows', { language: false, hotkey: false }],
    ['Fn became Left Ctrl elsewhere', 'spanish', 'left_control', 'macos', { language: false, hotkey: true }],
    ['another key', 'spanish', 'left_shift', 'windows', { language: false, hotkey: true }],
  ])('%s', (_, language, hotkey, platform, notes) => {
    expect(restartNotes(launch, { language, hotkey }, platform)).toEqual(notes);
  });
});
