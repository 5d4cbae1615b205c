import type { CSSProperties, ReactNode } from 'react';

import { Icon, type IconName } from '../../design/icons';
import { Card } from '../components/card';
import { themeVars } from '../theme';

export interface FigureCardProps {
  label: string;
  value: string;
  accent?: boolean;
  foot?: ReactNode;
  icon?: IconName;
  // A wide card takes a row of its own.
  wide?: boolean;
  // Beside the label, at the right (the speed card's info button).
  aside?: ReactNode;
  children?: ReactNode;
  figure: string;
}

// A figure shrinks in a narrow card rather than wrap: its size follows the card's width and the
// figure's length, up to 44 px. Semibold figures and letters average about 0.62 of the font size.
function figureSize(value: string): string {
  const widthPerEm = 0.62 * Math.max(1, value.length);
  return `min(44px, ${(100 / widthPerEm).toFixed(2)}cqi)`;
}

// Cards side by side share their rows' heights (a subgrid of the row's three tracks: label, figure,
// foot), so a label that wraps to more lines than its neighbours' does not lower its figure.
export function FigureCard({ label, value, accent = false, foot, icon, wide = false, aside, children, figure }: FigureCardProps) {
  const shared: CSSProperties = wide
    ? { gridColumn: '1 / -1', display: 'flex', flexDirection: 'column' }
    : { gridRow: 'span 3', display: 'grid', gridTemplateRows: 'subgrid', rowGap: 10 };
  return (
    <div data-figure={figure} style={shared}>
      <Card style={{ ...shared, gridRow: wide ? undefined : '1 / -1', flex: 1, gap: 10 }}>
        <div style={{ display: 'flex', alignItems: wide ? 'center' : 'flex-start', gap: 7, minHeight: 22 }}>
          {icon && <Icon name={icon} size={13} style={{ color: themeVars.textMuted, flexShrink: 0, marginTop: wide ? 0 : 3 }} />}
          <span
            style={{
              flex: 1,
              fontSize: 11.5,
              fontWeight: 600,
              letterSpacing: 0.5,
              lineHeight: '19px',
              textTransform: 'uppercase',
              color: themeVars.textMuted,
            }}
          >
            {label}
          </span>
          {aside}
        </div>
        <div style={{ alignSelf: wide ? 'stretch' : 'center', containerType: 'inline-size' }}>
          <div
            data-figure-value=""
            style={{
              textAlign: 'center',
              fontSize: figureSize(value),
              fontWeight: 600,
              letterSpacing: -0.8,
              lineHeight: 1.1,
              whiteSpace: 'nowrap',
              color: accent ? themeVars.accent : themeVars.textStrong,
              fontVariantNumeric: 'tabular-nums',
            }}
          >
            {value}
          </div>
        </div>
        {foot !== undefined ? (
          <div data-figure-foot="" style={{ textAlign: 'center', fontSize: 12.5, color: themeVars.textMuted }}>
            {foot}
          </div>
        ) : (
          !wide && <div />
        )}
        {children}
      </Card>
    </div>
  );
}

// Cards of at least 200 px, as many to a line as fit.
export function FigureRow({ children }: { children: ReactNode }) {
  return <div style={{ display: 'grid', gridTemplateColumns: 'repeat(auto-fit, minmax(200px, 1fr))', gap: 14 }}>{children}</div>;
}

export function SectionLabel({ children }: { children: ReactNode }) {
  return (
    <div
      style={{
        marginTop: 10,
        fontSize: 12,
        fontWeight: 700,
        letterSpacing: 0.6,
        textTransform: 'uppercase',
        color: themeVars.textMuted,
      }}
    >
      {children}
    </div>
  );
}
