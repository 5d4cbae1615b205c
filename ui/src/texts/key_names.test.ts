import { describe, expect, it } from 'vitest';

import { localizeForPlatform, rewriteKeyNames, WINDOWS_KEY_NAMES } from './key_names';

describe('rewriteKeyNames', () => {
  it.each([
    ['Press Right ⌥, type, then Right ⌥ again.', 'Press Right Ctrl, type, then Right Ctrl again.'],
    ['Press Right Option to run it.', 'Press Right Ctrl to run it.'],
    ['Prueba: ⌥ Derecha → “Kovi” → ⌥ Derecha', 'Prueba: Ctrl derecho → “Kovi” → Ctrl derecho'],
    ['Pulsa Opción derecha.', 'Pulsa Ctrl derecho.'],
    ['Uses Fn by default.', 'Uses Left Ctrl by default.'],
    ['Usa Fn por defecto.', 'Usa Ctrl izquierdo por defecto.'],
    ['Hold fn and speak.', 'Hold Left Ctrl and speak.'],
    ['Mantén presionada Fn y habla.', 'Mantén presionada Ctrl izquierdo y habla.'],
    ['Undo with Cmd + Z.', 'Undo with Ctrl + Z.'],
    ['Send with ⌘Enter', 'Send with Ctrl+Enter'],
    ['Envía con ⌘Intro', 'Envía con Ctrl+Intro'],
    ['Presses Return for you.', 'Presses Enter for you.'],
  ])('%s', (mac, windows) => {
    expect(rewriteKeyNames(mac)).toBe(windows);
  });

  it.each([
    // Case must match exactly.
    'right ⌥ and right option',
    'Hold Fn and speak.',
    // The full stop is a full stop, not a wildcard.
    'Hold fn and speak!',
    'Press Return',
    'No key names here.',
  ])('leaves %s as it is', (text) => {
    expect(rewriteKeyNames(text)).toBe(text);
  });

  it('holds the twelve replacements in their order', () => {
    expect(WINDOWS_KEY_NAMES).toHaveLength(12);
    expect(WINDOWS_KEY_NAMES[0]).toEqual(['Right ⌥', 'Right Ctrl']);
    expect(WINDOWS_KEY_NAMES[11]).toEqual(['Presses Return', 'Presses Enter']);
  });
});

describe('localizeForPlatform', () => {
  const fixture = {
    text: 'Try: Right ⌥ → “Kovi, new note.” → Right ⌥',
    list: ['Keep auto-reload ', 'Right Option', ' off.'],
    greet: (name: string) => `Hi ${name}, hold fn and speak. Hold fn and speak.`,
    count: (n: number) => n * 2,
    nested: { deeper: { tip: 'Press ⌘Enter' }, items: [['Cmd + Z']] },
    limit: 6,
    enabled: true,
    missing: null,
    absent: undefined,
  };

  it('answers the very same value on any platform but Windows', () => {
    expect(localizeForPlatform(fixture, 'macos')).toBe(fixture);
    expect(localizeForPlatform(fixture, 'linux')).toBe(fixture);
    expect(localizeForPlatform('Right ⌥', 'macos')).toBe('Right ⌥');
  });

  it('rewrites texts, lists and nested records at any depth on Windows', () => {
    const windows = localizeForPlatform(fixture, 'windows');
    expect(windows.text).toBe('Try: Right Ctrl → “Kovi, new note.” → Right Ctrl');
    expect(windows.list).toEqual(['Keep auto-reload ', 'Right Ctrl', ' off.']);
    expect(windows.nested).toEqual({ deeper: { tip: 'Press Ctrl+Enter' }, items: [['Ctrl + Z']] });
    expect([windows.limit, windows.enabled, windows.missing, windows.absent]).toEqual([6, true, null, undefined]);
    // The input is not touched.
    expect(fixture.nested.deeper.tip).toBe('Press ⌘Enter');
  });

  it('rewrites what a template answers after it is filled, keeping its arity', () => {
    const windows = localizeForPlatform(fixture, 'windows');
    // Only the exact-case phrase is a key name; the argument is rewritten like the rest of the text.
    expect(windows.greet('Right Option')).toBe('Hi Right Ctrl, hold fn and speak. Hold Left Ctrl and speak.');
    expect(windows.greet.length).toBe(1);
    // A template that answers something other than a text passes its answer through.
    expect(windows.count(4)).toBe(8);
  });
});
