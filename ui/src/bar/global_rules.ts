import type { Accent } from '../design/accents';
import { appendGlobalStyle, scrollbarRules } from '../design/global_style';
import { tokenColors, tokenSurfaces } from '../design/tokens';
import { textLayerRules } from './document_preview/text_layer_rules';

// The bar window is transparent: only the bar's own frame is drawn. The bar never sets the hub's
// --nuvra-... properties, so its scrollbar takes fixed colours.
export const barGlobalRules = `
html, body, #root { margin: 0; height: 100%; background: transparent; }
*, *::before, *::after { box-sizing: border-box; }
${scrollbarRules(tokenSurfaces.cardBorder, tokenColors.pillTextMuted)}
${textLayerRules}`;

export function appendBarGlobalRules(): void {
  appendGlobalStyle(barGlobalRules);
}

// The bar's animations, in the current accent's bright colour; the bar renders them with its root and
// renders them again when the accent changes. Under reduced motion the same names hold still frames,
// so an element that runs one stays visible and still: the dots at full opacity, the thinking ring at
// half opacity and its resting scale, the card border in the plain accent.
export function barKeyframes(accent: Accent): string {
  const bright = accent.bright;
  return `
@keyframes koviPulse {
  0%, 100% { opacity: 0.35; transform: scale(0.85); }
  50% { opacity: 1; transform: scale(1); }
}
@keyframes orbRing {
  0% { transform: scale(0.5); opacity: 0.8; }
  100% { transform: scale(2.1); opacity: 0; }
}
@keyframes cardBorderPulse {
  0%, 100% { border-color: ${bright}73; }
  50% { border-color: ${bright}; }
}
@media (prefers-reduced-motion: reduce) {
  @keyframes koviPulse {
    0%, 100% { opacity: 1; transform: scale(1); }
  }
  @keyframes orbRing {
    0%, 100% { opacity: 0.5; transform: scale(1); }
  }
  @keyframes cardBorderPulse {
    0%, 100% { border-color: ${bright}; }
  }
}
`;
}
