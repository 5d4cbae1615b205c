// The six accents the user can pick. The hub writes the chosen one into `--nuvra-accent...` custom
// properties on the document root; the bar, which never sets those properties, colours its accented
// elements straight from the palette entry.

export interface Accent {
  label: string;
  base: string;
  // Lighter variant, for accented text and strokes on dark backgrounds.
  bright: string;
  // The base colour at 16 %, 24 %, 38 % and 45 % opacity.
  soft: string;
  softHover: string;
  softBorder: string;
  glow: string;
  // Darker variant, for accented text on light backgrounds.
  deepText: string;
}

// Insertion order is the order in which the settings page offers the swatches.
export const accentPalette = {
  magenta: {
    label: 'Magenta',
    base: '#F45FA8',
    bright: '#FF83BE',
    soft: 'rgba(244,95,168,0.16)',
    softHover: 'rgba(244,95,168,0.24)',
    softBorder: 'rgba(244,95,168,0.38)',
    glow: 'rgba(244,95,168,0.45)',
    deepText: '#B23670',
  },
  cobalt: {
    label: 'Cobalt',
    base: '#5B8CFF',
    bright: '#82A7FF',
    soft: 'rgba(91,140,255,0.16)',
    softHover: 'rgba(91,140,255,0.24)',
    softBorder: 'rgba(91,140,255,0.38)',
    glow: 'rgba(91,140,255,0.45)',
    deepText: '#2E6FCC',
  },
  teal: {
    label: 'Teal',
    base: '#5EE6C4',
    bright: '#82EDD1',
    soft: 'rgba(94,230,196,0.16)',
    softHover: 'rgba(94,230,196,0.24)',
    softBorder: 'rgba(94,230,196,0.38)',
    glow: 'rgba(94,230,196,0.45)',
    deepText: '#0E7A6E',
  },
  coral: {
    label: 'Coral',
    base: '#FF8B66',
    bright: '#FFA687',
    soft: 'rgba(255,139,102,0.16)',
    softHover: 'rgba(255,139,102,0.24)',
    softBorder: 'rgba(255,139,102,0.38)',
    glow: 'rgba(255,139,102,0.45)',
    deepText: '#A8431A',
  },
  amber: {
    label: 'Amber',
    base: '#F2B84B',
    bright: '#F7CD79',
    soft: 'rgba(242,184,75,0.16)',
    softHover: 'rgba(242,184,75,0.24)',
    softBorder: 'rgba(242,184,75,0.38)',
    glow: 'rgba(242,184,75,0.45)',
    deepText: '#8A5A12',
  },
  sage: {
    label: 'Sage',
    base: '#8FC97A',
    bright: '#AAD89A',
    soft: 'rgba(143,201,122,0.16)',
    softHover: 'rgba(143,201,122,0.24)',
    softBorder: 'rgba(143,201,122,0.38)',
    glow: 'rgba(143,201,122,0.45)',
    deepText: '#3F7A32',
  },
} as const satisfies Record<string, Accent>;

export type AccentName = keyof typeof accentPalette;

export const DEFAULT_ACCENT: AccentName = 'magenta';

export function isAccentName(name: unknown): name is AccentName {
  return typeof name === 'string' && Object.hasOwn(accentPalette, name);
}

// An unknown or missing name (an old or hand-edited settings file) gives the default accent.
export function accentFor(name: unknown): Accent {
  return accentPalette[isAccentName(name) ? name : DEFAULT_ACCENT];
}

export function applyAccent(name: unknown): void {
  const accent = accentFor(name);
  const root = document.documentElement.style;
  root.setProperty('--nuvra-accent', accent.base);
  root.setProperty('--nuvra-accent-bright', accent.bright);
  root.setProperty('--nuvra-accent-soft', accent.soft);
  root.setProperty('--nuvra-accent-soft-hover', accent.softHover);
  root.setProperty('--nuvra-accent-soft-border', accent.softBorder);
  root.setProperty('--nuvra-accent-glow', accent.glow);
  root.setProperty('--nuvra-accent-deep-text', accent.deepText);
}
