// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';

import { downloadPercent, formatByteSize } from './byte_size';
import { readCommandMode, readTipCollapsed, rememberCommandMode, rememberTipCollapsed } from './local_memory';
import { splitQuoted } from './quoted_text';

describe('formatByteSize', () => {
  it.each([
    [0, '0KB'],
    [499, '0KB'],
    [999_499, '999KB'],
    [999_999, '1000KB'],
    [1_000_000, '1MB'],
    [465_500_000, '466MB'],
    [999_999_999, '1000MB'],
    [1_000_000_000, '1.0GB'],
    [1_549_000_000, '1.5GB'],
    [Number.NaN, '0KB'],
  ])('%d bytes is %s', (bytes, text) => {
    expect(formatByteSize(bytes)).toBe(text);
  });
});

describe('downloadPercent', () => {
  it('is 0 without a size and never passes 100', () => {
    expect(downloadPercent(50, 0)).toBe(0);
    expect(downloadPercent(50, 200)).toBe(25);
    expect(downloadPercent(300, 200)).toBe(100);
  });
});

describe('splitQuoted', () => {
  it('keeps the curly quotes with the phrase and leaves an unclosed quote plain', () => {
    expect(splitQuoted('Say “Kovi, new task” or “add”')).toEqual([
      { text: 'Say ', quoted: false },
      { text: '“Kovi, new task”', quoted: true },
      { text: ' or ', quoted: false },
      { text: '“add”', quoted: true },
    ]);
    expect(splitQuoted('Say “never closed')).toEqual([{ text: 'Say “never closed', quoted: false }]);
  });
});

describe('remembered choices', () => {
  afterEach(() => {
    localStorage.clear();
    vi.restoreAllMocks();
  });

  it('keeps a collapsed tip under its key and forgets it when expanded', () => {
    expect(readTipCollapsed('tasks-voice-tip')).toBe(false);
    rememberTipCollapsed('tasks-voice-tip', true);
    expect(localStorage.getItem('nuvra:banner-collapsed:tasks-voice-tip')).toBe('1');
    expect(readTipCollapsed('notes-voice-tip')).toBe(false);
    rememberTipCollapsed('tasks-voice-tip', false);
    expect(localStorage.getItem('nuvra:banner-collapsed:tasks-voice-tip')).toBeNull();
  });

  it('stores only the typed command mode', () => {
    rememberCommandMode('typed');
    expect(localStorage.getItem('nuvra:command-mode')).toBe('typed');
    expect(readCommandMode()).toBe('typed');
    rememberCommandMode('voice');
    expect(localStorage.getItem('nuvra:command-mode')).toBeNull();
    localStorage.setItem('nuvra:command-mode', 'shouting');
    expect(readCommandMode()).toBe('voice');
  });

  it('falls back to the defaults when storage refuses', () => {
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new Error('denied');
    });
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new Error('denied');
    });
    expect(readCommandMode()).toBe('voice');
    expect(readTipCollapsed('x')).toBe(false);
    expect(() => rememberCommandMode('typed')).not.toThrow();
  });
});
