// The fixed design tokens of both pages. The hub's themed colours are custom properties (hub/theme.ts);
// these are the constants that do not follow the theme: the bar's dark surfaces, the bar's geometry and
// motion, the font stacks, and the few fixed colours the hub uses on its always-dark banners.

const slate900 = '#111419';
const slate850 = '#161A20';

export const tokenColors = {
  slate950: '#0C0E12',
  slate900,
  slate850,
  slate300: '#B8C0CC',
  slate050: '#F7F9FB',
  pillText: '#EDF0F4',
  pillTextMuted: '#8A93A3',
  error: '#FF6B6B',
  success: '#22C3B6',
} as const;

// The bar's surfaces; the hub draws its own from the theme.
export const tokenSurfaces = {
  base: slate900,
  raised: slate850,
  border: 'rgba(255,255,255,0.06)',
  errorBase: '#6E1A1A',
  errorBorder: 'rgba(255,107,107,0.55)',
  successBase: '#0F3D38',
  successBorder: 'rgba(34,195,182,0.55)',
  shadow: '0 2px 8px rgba(0,0,0,0.4)',
  cardBorder: 'rgba(255,255,255,0.08)',
  glass: {
    fillTop: '#242832',
    fillBottom: '#0A0B0E',
    border: 'rgba(255,255,255,0.15)',
    innerHighlight: 'inset 0 1px 0 rgba(255,255,255,0.18), inset 0 46px 70px -48px rgba(255,255,255,0.14)',
  },
} as const;

// The bar's shape and motion, in milliseconds and pixels.
export const tokenGeometry = {
  // Every size morph of the bar takes this long; the bar's resize requests are timed against it.
  morphMs: 420,
  restDot: { width: 14, height: 14 },
  cardRadius: 18,
  pillCardRadius: 28,
} as const;

// CSS font-family values. `display` is the stack the hub stylesheet's Inter faces serve; the pages'
// text uses `apple`, which resolves to the system UI font on Windows.
export const tokenFonts = {
  apple: '-apple-system, BlinkMacSystemFont, "SF Pro Text", system-ui, sans-serif',
  display: '"Inter", "Geist", system-ui, sans-serif',
  mono: '"JetBrains Mono", ui-monospace, monospace',
} as const;
