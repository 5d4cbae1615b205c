import { renderToStaticMarkup } from 'react-dom/server';
import { describe, expect, it } from 'vitest';
import { ICONS, Icon, type IconName } from './icons';

const names = Object.keys(ICONS) as IconName[];

describe('ICONS', () => {
  it('names 39 glyphs, each a different one', () => {
    expect(names).toHaveLength(39);
    expect(new Set(Object.values(ICONS)).size).toBe(39);
  });
});

describe('Icon', () => {
  it.each(names)('draws %s as an outline glyph of 18 pixels and stroke 1.7 by default', (name) => {
    const markup = renderToStaticMarkup(<Icon name={name} />);
    expect(markup).toMatch(/^<svg [^>]*width="18" height="18" viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="1.7"/);
    expect(markup).toContain('style="flex-shrink:0"');
    expect(markup).toMatch(/<(path|circle|rect|line|polyline)\b/);
  });

  it('takes the given size and stroke width', () => {
    const markup = renderToStaticMarkup(<Icon name="whatsapp" size={24} strokeWidth={2} />);
    expect(markup).toContain('width="24" height="24"');
    expect(markup).toContain('stroke-width="2"');
  });

  it('merges the extra style last, so it may even let the icon shrink', () => {
    const markup = renderToStaticMarkup(<Icon name="mic" style={{ color: 'red', flexShrink: 1 }} />);
    expect(markup).toContain('style="flex-shrink:1;color:red"');
  });
});
