import { describe, expect, it } from 'vitest';

import { cloudAskHeight } from './cloud_ask/cloud_ask_height';
import { DICTIONARY_HEIGHT } from './dictionary/dictionary_height';
import { emailRecipients, whatsappRecipient } from './email/contact_matching';
import { emailHeight } from './email/email_height';
import { estimateLines, pillContentSize, windowSizeFor } from './layout';
import { pullUpHeight } from './pullup/pullup_height';
import { quickEntryHeight } from './quick_entry/quick_entry_height';
import { RECORDING_HEIGHT } from './recording/recording_height';
import { elapsedRecordingText } from './recording/elapsed';
import { snippetHeight } from './snippet/snippet_height';

const WORDS = { cleaningUp: 'Cleaning up…', somethingsOff: "Something's off", discarded: 'Discarded', done: 'Done' };

describe('estimateLines', () => {
  it.each([
    ['', 15, 460, 30, 1],
    ['x'.repeat(50), 15, 460, 30, 1],
    ['x'.repeat(51), 15, 460, 30, 2],
    ['a\n\nb', 15, 460, 30, 3],
    ['x'.repeat(5_000), 15, 460, 30, 30],
    // At least ten characters a line, however narrow.
    ['x'.repeat(11), 13, 40, 3, 2],
  ])('%#: %j at %i px in %i px counts %i lines', (text, size, width, most, lines) => {
    expect(estimateLines(text, size, width, most)).toBe(lines);
  });
});

describe('the frame without a card', () => {
  it.each([
    ['the idle dot', 'idle', null, [42, 42]],
    ['the recording pill', 'recording', null, [278, 72]],
    ['the locked pill', 'locked', null, [278, 72]],
    ['"Cleaning up…"', 'transcribing', null, [208, 66]],
    ['an unknown state as "Done"', 'paused', null, [208, 66]],
    ['a short success', 'idle', { text: 'Copied', ok: true }, [208, 66]],
    ['a 60-character failure over the waveform', 'recording', { text: 'x'.repeat(60), ok: false }, [327, 84]],
    ['a failure without `ok`', 'idle', { text: 'x'.repeat(200) } as { text: string; ok: boolean }, [327, 102]],
  ])('sizes %s', (_what, state, status, window) => {
    const size = windowSizeFor(pillContentSize(state, status, WORDS));
    expect([size.width, size.height]).toEqual(window);
  });
});

describe('card heights', () => {
  it('holds the fixed heights', () => {
    expect([DICTIONARY_HEIGHT, RECORDING_HEIGHT]).toEqual([222, 141]);
  });

  it.each([
    ['cloud ask, one line', cloudAskHeight('summarise this'), 297],
    ['cloud ask, at most three lines', cloudAskHeight('x'.repeat(500)), 339],
    ['snippet, at least two lines', snippetHeight('short'), 226],
    ['snippet, at most six lines', snippetHeight('x'.repeat(1_000)), 310],
    ['empty quick entry, bottom corner', quickEntryHeight({ messages: [], waiting: false, failure: false, chip: false, corner: 'bottom_right' }), 142],
    ['empty quick entry, top corner', quickEntryHeight({ messages: [], waiting: false, failure: false, chip: false, corner: 'top_right' }), 172],
    [
      'quick entry with two messages, waiting and a chip',
      quickEntryHeight({ messages: [{ text: 'a' }, { text: 'b' }], waiting: true, failure: false, chip: true, corner: 'bottom_right' }),
      142 + 2 * 58 + 8 + 36 + 32,
    ],
    ['empty list', pullUpHeight({ kind: 'tasks', tag: null, query: null, items: [], more: 0 }, null), 130],
    [
      'history of two rows with a load-more link',
      pullUpHeight({ kind: 'history', tag: null, query: null, items: [{ id: null, text: 'a', due_ts: null, ts_unix: 1 }, { id: null, text: 'b', due_ts: null, ts_unix: 1 }], more: 9 }, null),
      // The header, the rows and the footer are 8 apart.
      36 + 17 + 46 + 24 + 29 + 16,
    ],
    ['a list while a note is edited', pullUpHeight({ kind: 'notes', tag: null, query: null, items: [], more: 0 }, 'short'), 266],
    ['e-mail without a name, matches or failure', emailHeight({ hasName: false, body: '', matchedLines: 0, failure: false }), 36 + 17 + 38 + 38 + 315 + 29 + 32],
    ['e-mail with a name, two matches and a failure', emailHeight({ hasName: true, body: '', matchedLines: 2, failure: true }), 36 + 17 + 25 + 38 + 40 + 38 + 315 + 20 + 29 + 64],
  ])('%s', (_what, height, expected) => {
    expect(height).toBe(expected);
  });
});

describe('recipients', () => {
  const contacts = [
    { name: 'Ángela Ruiz', email: 'angela@example.com', phone: null },
    { name: 'Ana', email: null, phone: '+34 600 111 222' },
    { name: 'Ana García', email: 'ana@example.com', phone: '+34 600 000 000' },
  ];

  it('matches an unaccented beginning of a name and keeps typed addresses', () => {
    const resolved = emailRecipients(' ange ,, bob@example.com', contacts);
    expect(resolved.sent).toBe('angela@example.com, bob@example.com');
    expect(resolved.matched.map((contact) => contact.name)).toEqual(['Ángela Ruiz']);
  });

  it('prefers an equal name, and only among contacts with the needed field', () => {
    expect(emailRecipients('ana', contacts).sent).toBe('ana@example.com');
    expect(whatsappRecipient('ana', contacts).phone).toBe('+34 600 111 222');
  });

  it('takes a recipient of digits and punctuation as a number without a lookup', () => {
    expect(whatsappRecipient('(+34) 600-000 000', contacts)).toEqual({ phone: '(+34) 600-000 000', matched: null });
    expect(emailRecipients('nobody', contacts).sent).toBe('nobody');
  });
});

describe('elapsedRecordingText', () => {
  it.each([
    [0, '0:00'],
    [65, '1:05'],
    [3_725, '1:02:05'],
  ])('%i s reads %s', (seconds, text) => {
    expect(elapsedRecordingText(seconds)).toBe(text);
  });
});
