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

export function FigureCard({ label, value, accent = false, foot, icon, wide = false, aside, children, figure }: FigureCardProps) {
  const size: CSSProperties = wide ? { flex: '1 1 100%' } : { flex: '1 1 200px', minWidth: 200 };
  return (
    <div data-figure={figure} style={{ ...size, display: 'flex' }}>
      <Card style={{ flex: 1, display: 'flex', flexDirection: 'column', gap: 10 }}>
        <div style={{ display: 'flex', alignItems: 'center', gap: 7, minHeight: 22 }}>
          {icon && <Icon name={icon} size={13} style={{ color: themeVars.textMuted }} />}
          <span
            style={{
              flex: 1,
              fontSize: 11.5,
              fontWeight: 600,
              letterSpacing: 0.5,
              textTransform: 'uppercase',
              color: themeVars.textMuted,
            }}
          >
            {label}
          </span>
          {aside}
        </div>
        <div
          data-figure-value=""
          style={{
            textAlign: 'center',
            fontSize: 44,
            fontWeight: 600,
            letterSpacing: -0.8,
            lineHeight: 1.1,
            color: accent ? themeVars.accent : themeVars.textStrong,
            fontVariantNumeric: 'tabular-nums',
            overflowWrap: 'anywhere',
          }}
        >
          {value}
        </div>
        {foot !== undefined && (
          <div data-figure-foot="" style={{ textAlign: 'center', fontSize: 12.5, color: themeVars.textMuted }}>
            {foot}
          </div>
        )}
        {children}
      </Card>
    </div>
  );
}

export function FigureRow({ children }: { children: ReactNode }) {
  return <div style={{ display: 'flex', flexWrap: 'wrap', gap: 14 }}>{children}</div>;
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
