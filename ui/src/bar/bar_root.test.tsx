import { renderToStaticMarkup } from 'react-dom/server';
import { describe, expect, it } from 'vitest';
import { accentPalette } from '../design/accents';
import { BAR_TEXTS } from '../texts/bar_texts';
import { LanguageProvider } from '../texts/providers';
import { BarRoot } from './bar_root';

describe('BarRoot', () => {
  it('renders the bar keyframes in the default accent, so the animations it names exist', () => {
    const markup = renderToStaticMarkup(
      <LanguageProvider texts={BAR_TEXTS}>
        <BarRoot />
      </LanguageProvider>,
    );
    const bright = accentPalette.magenta.bright;
    for (const name of ['koviPulse', 'orbRing', 'cardBorderPulse']) expect(markup).toContain(`@keyframes ${name}`);
    expect(markup).toContain(`border-color: ${bright}73;`);
    expect(markup).toContain('@media (prefers-reduced-motion: reduce)');
  });
});
