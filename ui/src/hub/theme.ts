// The hub's two colour sets. Each token lives in a custom property on the document root, and every hub
// style refers to the property rather than to a colour, so a change of mode or accent restyles the
// whole hub at once without a render.
import { shownBackground } from '../shared/settings_choices';

const dark = {
  pageBg: '#1E1E1E',
  sidebarBg: '#202020',
  cardBg: '#2C2C2E',
  cardBgSubtle: '#262626',
  raised: '#3A3A3C',
  track: '#333335',
  hover: '#333335',
  border: 'rgba(255,255,255,0.08)',
  borderStrong: 'rgba(255,255,255,0.16)',
  textStrong: '#F5F5F7',
  textBody: '#E5E5E7',
  textMuted: '#98989D',
  textFaint: '#6E6E73',
  shadow: '0 1px 2px rgba(0,0,0,0.3), 0 6px 20px rgba(0,0,0,0.35)',
  shadowSoft: '0 2px 4px rgba(0,0,0,0.28)',
  bannerFrom: '#1C1C1E',
  bannerVia: '#222224',
  bannerTo: '#28282A',
  tipSoft: 'rgba(91,140,255,0.14)',
  tipSoftBorder: 'rgba(91,140,255,0.34)',
  tipDeep: '#8FB0FF',
  cautionSoft: 'rgba(242,184,75,0.16)',
  cautionSoftBorder: 'rgba(242,184,75,0.38)',
  cautionDeep: '#F2B84B',
  dangerSoft: 'rgba(255,90,90,0.16)',
  dangerSoftBorder: 'rgba(255,90,90,0.4)',
  dangerDeep: '#FF8A8A',
  successSoft: 'rgba(34,195,182,0.14)',
  successSoftBorder: 'rgba(34,195,182,0.34)',
  successDeep: '#22C3B6',
  successBright: '#7FE0D2',
  quoteGold: '#E8B563',
  purpleSoft: 'rgba(167,139,250,0.16)',
  purpleSoftBorder: 'rgba(167,139,250,0.38)',
  purpleDeep: '#C4B5FD',
  pinkSoft: 'rgba(244,95,168,0.16)',
  pinkSoftBorder: 'rgba(244,95,168,0.38)',
  pinkDeep: '#FF8FC0',
  greenSoft: 'rgba(122,201,109,0.16)',
  greenSoftBorder: 'rgba(122,201,109,0.38)',
  greenDeep: '#9AE08A',
  orangeSoft: 'rgba(255,139,102,0.16)',
  orangeSoftBorder: 'rgba(255,139,102,0.38)',
  orangeDeep: '#FFAB8A',
  // These three refer to accent properties, so they follow the accent without being rewritten.
  ctaSoftBg: 'var(--nuvra-accent-soft-hover)',
  ctaSoftBorder: 'var(--nuvra-accent-soft-border)',
  ctaText: 'var(--nuvra-accent-bright)',
};

export type ThemeToken = keyof typeof dark;
export type BackgroundMode = 'dark' | 'light';

const light: Record<ThemeToken, string> = {
  pageBg: '#FFFFFF',
  sidebarBg: '#F5F5F5',
  cardBg: '#F5F5F7',
  cardBgSubtle: '#F5F5F7',
  raised: '#FFFFFF',
  track: '#EDEDED',
  hover: '#EFEFEF',
  border: '#E3E3E3',
  borderStrong: '#D1D1D1',
  textStrong: '#1D1D1F',
  textBody: '#1D1D1F',
  textMuted: '#6E6E73',
  textFaint: '#98989D',
  shadow: '0 1px 2px rgba(0,0,0,0.04), 0 6px 20px rgba(0,0,0,0.05)',
  shadowSoft: '0 2px 4px rgba(0,0,0,0.07)',
  // The banners stay dark in both modes.
  bannerFrom: '#1C1C1E',
  bannerVia: '#222224',
  bannerTo: '#28282A',
  tipSoft: 'rgba(87,176,255,0.12)',
  tipSoftBorder: 'rgba(87,176,255,0.32)',
  tipDeep: '#2E6FCC',
  cautionSoft: 'rgba(245,180,84,0.16)',
  cautionSoftBorder: 'rgba(245,180,84,0.38)',
  cautionDeep: '#8A5A12',
  dangerSoft: 'rgba(210,50,48,0.09)',
  dangerSoftBorder: 'rgba(210,50,48,0.3)',
  dangerDeep: '#A32D2D',
  successSoft: 'rgba(34,195,182,0.12)',
  successSoftBorder: 'rgba(34,195,182,0.32)',
  successDeep: '#0E7A6E',
  successBright: '#14806E',
  quoteGold: '#8A6A15',
  purpleSoft: 'rgba(139,92,246,0.12)',
  purpleSoftBorder: 'rgba(139,92,246,0.32)',
  purpleDeep: '#6D28D9',
  pinkSoft: 'rgba(244,95,168,0.12)',
  pinkSoftBorder: 'rgba(244,95,168,0.32)',
  pinkDeep: '#B23670',
  greenSoft: 'rgba(88,166,74,0.12)',
  greenSoftBorder: 'rgba(88,166,74,0.32)',
  greenDeep: '#3F7A32',
  orangeSoft: 'rgba(230,106,58,0.12)',
  orangeSoftBorder: 'rgba(230,106,58,0.32)',
  orangeDeep: '#A8431A',
  ctaSoftBg: 'var(--nuvra-accent-soft-hover)',
  ctaSoftBorder: 'var(--nuvra-accent-soft-border)',
  // Light backgrounds need the accent's dark variant for legible text.
  ctaText: 'var(--nuvra-accent-deep-text)',
};

export const themeColors: Record<BackgroundMode, Record<ThemeToken, string>> = { dark, light };

const themeTokens = Object.keys(dark) as ThemeToken[];

// "cardBgSubtle" lives in "--nuvra-card-bg-subtle".
export function themeProperty(token: ThemeToken): string {
  return '--nuvra-' + token.replace(/[A-Z]/g, (capital) => '-' + capital.toLowerCase());
}

export const themeVars = {
  ...(Object.fromEntries(themeTokens.map((token) => [token, `var(${themeProperty(token)})`])) as Record<
    ThemeToken,
    string
  >),
  accent: 'var(--nuvra-accent)',
  // The accent's base colour: the deep text variant is reached only through ctaText in light mode.
  accentDeep: 'var(--nuvra-accent)',
  accentBright: 'var(--nuvra-accent-bright)',
  accentSoft: 'var(--nuvra-accent-soft)',
  accentSoftHover: 'var(--nuvra-accent-soft-hover)',
  accentSoftBorder: 'var(--nuvra-accent-soft-border)',
  accentGlow: 'var(--nuvra-accent-glow)',
  // Text and icons on an accent fill: every accent is light enough for dark text, in both modes.
  onAccent: '#1D1D1F',
} as const;

// An unknown or missing mode (an old or hand-edited settings file) gives the dark set.
export function applyBackgroundMode(mode: unknown): void {
  const colors = themeColors[shownBackground(mode)];
  const root = document.documentElement.style;
  for (const token of themeTokens) root.setProperty(themeProperty(token), colors[token]);
}
