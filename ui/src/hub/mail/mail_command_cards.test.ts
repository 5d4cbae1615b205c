import { describe, expect, it } from 'vitest';

import { localizeForPlatform } from '../../texts/key_names';
import { MAIL_COMMAND_CARDS, mailCardStorageKey } from './mail_command_cards';

describe('mail command cards', () => {
  // The Spanish set mirrors the English one card for card: a field missing in one language would
  // leave a card without its typed example or purpose there.
  const shape = (language: 'english' | 'spanish') =>
    MAIL_COMMAND_CARDS[language].map((card) => ({
      typedPurpose: card.typedPurpose !== undefined,
      typedTry: card.typedTry !== undefined,
      typedNote: card.typedNote !== undefined,
      channel: card.channel ?? 'email',
    }));

  it('has the same five cards in both languages, only the reply without a typed purpose', () => {
    expect(shape('spanish')).toEqual(shape('english'));
    expect(shape('english')).toEqual([
      { typedPurpose: true, typedTry: true, typedNote: true, channel: 'email' },
      { typedPurpose: true, typedTry: true, typedNote: true, channel: 'email' },
      { typedPurpose: false, typedTry: true, typedNote: true, channel: 'email' },
      { typedPurpose: true, typedTry: true, typedNote: true, channel: 'whatsapp' },
      { typedPurpose: true, typedTry: true, typedNote: true, channel: 'whatsapp' },
    ]);
  });

  it.each([
    ['english', 'Right Ctrl → “Kovi email” → Right Ctrl'],
    ['spanish', 'Ctrl derecho → “Kovi correo” → Ctrl derecho'],
  ] as const)('names the Windows key in %s', (language, typedTry) => {
    const cards = localizeForPlatform(MAIL_COMMAND_CARDS[language], 'windows');
    expect(cards[0]!.typedTry).toBe(typedTry);
    expect(JSON.stringify(cards)).not.toContain('⌥');
  });

  it('keeps each card under its own command in the collapse memory', () => {
    const keys = [...MAIL_COMMAND_CARDS.english, ...MAIL_COMMAND_CARDS.spanish].map(mailCardStorageKey);
    expect(keys[0]).toBe('mail-card-kovi email');
    // "kovi whatsapp" is spelled alike in both languages and shares its key.
    expect(new Set(keys).size).toBe(9);
  });
});
