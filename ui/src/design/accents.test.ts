import { describe, expect, it } from 'vitest';
import { accentFor, accentPalette, isAccentName } from './accents';

describe('accent palette', () => {
  it('offers six accents in the order of the settings page', () => {
    expect(Object.keys(accentPalette)).toEqual(['magenta', 'cobalt', 'teal', 'coral', 'amber', 'sage']);
  });

  it('derives the soft colours from the base at 16, 24, 38 and 45 % opacity', () => {
    for (const accent of Object.values(accentPalette)) {
      const hex = accent.base.slice(1);
      const rgb = [0, 2, 4].map((i) => parseInt(hex.slice(i, i + 2), 16)).join(',');
      expect([accent.soft, accent.softHover, accent.softBorder, accent.glow]).toEqual([
        `rgba(${rgb},0.16)`,
        `rgba(${rgb},0.24)`,
        `rgba(${rgb},0.38)`,
        `rgba(${rgb},0.45)`,
      ]);
    }
  });
});

describe('accentFor and isAccentName', () => {
  it('answer the palette entry of a known name', () => {
    expect(accentFor('amber')).toBe(accentPalette.amber);
    expect(isAccentName('amber')).toBe(true);
  });

  it.each([['purple'], [''], ['Teal'], ['constructor'], ['__proto__'], [undefined], [7]])(
    'fall back to magenta for %s',
    (name) => {
      expect(isAccentName(name)).toBe(false);
      expect(accentFor(name)).toBe(accentPalette.magenta);
    },
  );
});
