// @vitest-environment jsdom
import { beforeEach, describe, expect, it } from 'vitest';
import { accentPalette, applyAccent } from '../design/accents';
import { applyBackgroundMode, themeColors, themeProperty, themeVars, type ThemeToken } from './theme';

const root = () => document.documentElement.style;

// The custom properties set on the document root, by name.
function rootProperties(): Record<string, string> {
  const style = root();
  const properties: Record<string, string> = {};
  for (let i = 0; i < style.length; i++) {
    const name = style.item(i);
    properties[name] = style.getPropertyValue(name);
  }
  return properties;
}

// What a style that refers to a value sees: every var(--x) replaced by the root's --x, as the browser
// substitutes them (jsdom keeps the references as written).
function resolve(value: string): string {
  return value.replace(/var\((--[a-z-]+)\)/g, (_all, name: string) => resolve(root().getPropertyValue(name)));
}

const ACCENT_PROPERTIES = [
  '--nuvra-accent',
  '--nuvra-accent-bright',
  '--nuvra-accent-soft',
  '--nuvra-accent-soft-hover',
  '--nuvra-accent-soft-border',
  '--nuvra-accent-glow',
  '--nuvra-accent-deep-text',
];

const tokens = Object.keys(themeColors.dark) as ThemeToken[];

beforeEach(() => {
  document.documentElement.removeAttribute('style');
});

describe('theme colour sets', () => {
  it('hold the same 47 tokens in both modes', () => {
    expect(tokens).toHaveLength(47);
    expect(Object.keys(themeColors.light).sort()).toEqual([...tokens].sort());
  });

  it('name each property after its token in kebab case', () => {
    expect(themeProperty('cardBgSubtle')).toBe('--nuvra-card-bg-subtle');
    expect(themeProperty('pageBg')).toBe('--nuvra-page-bg');
    expect(themeProperty('ctaText')).toBe('--nuvra-cta-text');
  });
});

describe('applyBackgroundMode', () => {
  it('writes the 47 properties of the mode and nothing else', () => {
    applyBackgroundMode('light');
    const written = rootProperties();
    expect(Object.keys(written)).toHaveLength(47);
    for (const token of tokens) expect(written[themeProperty(token)]).toBe(themeColors.light[token]);
  });

  it('leaves exactly the dark values after light and then dark', () => {
    applyBackgroundMode('light');
    applyBackgroundMode('dark');
    const expected = Object.fromEntries(tokens.map((token) => [themeProperty(token), themeColors.dark[token]]));
    expect(rootProperties()).toEqual(expected);
  });

  it.each([['sepia'], [''], ['Light'], [undefined], [null], [42]])('applies the dark set for the mode %s', (mode) => {
    applyBackgroundMode('light');
    applyBackgroundMode(mode);
    for (const token of tokens) expect(root().getPropertyValue(themeProperty(token))).toBe(themeColors.dark[token]);
  });

  it('leaves the seven accent properties untouched', () => {
    applyAccent('teal');
    const before = ACCENT_PROPERTIES.map((name) => root().getPropertyValue(name));
    applyBackgroundMode('light');
    applyBackgroundMode('dark');
    expect(ACCENT_PROPERTIES.map((name) => root().getPropertyValue(name))).toEqual(before);
    expect(before[0]).toBe(accentPalette.teal.base);
  });
});

describe('applyAccent', () => {
  it('writes the seven accent properties from the palette entry', () => {
    applyAccent('cobalt');
    const cobalt = accentPalette.cobalt;
    expect(ACCENT_PROPERTIES.map((name) => root().getPropertyValue(name))).toEqual([
      cobalt.base,
      cobalt.bright,
      cobalt.soft,
      cobalt.softHover,
      cobalt.softBorder,
      cobalt.glow,
      cobalt.deepText,
    ]);
    expect(Object.keys(rootProperties())).toHaveLength(7);
  });

  it.each([['purple'], [''], ['Magenta'], ['toString'], [undefined]])('applies magenta for the accent %s', (name) => {
    applyAccent('sage');
    applyAccent(name);
    expect(root().getPropertyValue('--nuvra-accent')).toBe(accentPalette.magenta.base);
    expect(root().getPropertyValue('--nuvra-accent-deep-text')).toBe(accentPalette.magenta.deepText);
  });
});

describe('themed references to the accent', () => {
  it.each(Object.keys(accentPalette) as (keyof typeof accentPalette)[])(
    'follow the accent %s in both modes',
    (name) => {
      const accent = accentPalette[name];
      applyAccent(name);
      applyBackgroundMode('light');
      expect(resolve(themeVars.ctaText)).toBe(accent.deepText);
      expect(resolve(themeVars.ctaSoftBg)).toBe(accent.softHover);
      expect(resolve(themeVars.ctaSoftBorder)).toBe(accent.softBorder);
      expect(resolve(themeVars.accentDeep)).toBe(accent.base);
      applyBackgroundMode('dark');
      expect(resolve(themeVars.ctaText)).toBe(accent.bright);
      expect(resolve(themeVars.ctaSoftBg)).toBe(accent.softHover);
      expect(resolve(themeVars.accentDeep)).toBe(accent.base);
    },
  );

  it('keep following an accent changed after the mode', () => {
    applyBackgroundMode('light');
    applyAccent('coral');
    expect(resolve(themeVars.ctaText)).toBe(accentPalette.coral.deepText);
  });
});

describe('themeVars', () => {
  it('hold 55 references: every token to its own property, and the accent', () => {
    expect(Object.keys(themeVars)).toHaveLength(55);
    for (const token of tokens) expect(themeVars[token]).toBe(`var(${themeProperty(token)})`);
    expect(themeVars.accentBright).toBe('var(--nuvra-accent-bright)');
    expect(themeVars.accentGlow).toBe('var(--nuvra-accent-glow)');
    expect(themeVars.onAccent).toBe('#1D1D1F');
  });
});
