// The settings page's own building blocks: the titled card, the rows of the data card, the colour and
// theme swatches and the permission rows.
import type { ReactNode } from 'react';

import { accentPalette, type AccentName } from '../../design/accents';
import { Icon, type IconName } from '../../design/icons';
import { HubButton } from '../components/hub_button';
import { Card } from '../components/card';
import { StatusDot } from '../components/status_dot';
import { themeVars } from '../theme';

export function SettingsCard({ title, sub, children }: { title: ReactNode; sub?: ReactNode; children?: ReactNode }) {
  return (
    <Card>
      <div data-settings-card="" style={{ display: 'flex', flexDirection: 'column', gap: 12 }}>
        <div>
          <div style={{ fontSize: 15, fontWeight: 700, color: themeVars.textStrong }}>{title}</div>
          {sub !== undefined && <div style={{ marginTop: 4, fontSize: 13, lineHeight: 1.45, color: themeVars.textMuted }}>{sub}</div>}
        </div>
        {children}
      </div>
    </Card>
  );
}

export function Rule() {
  return <div style={{ height: 1, background: themeVars.border, margin: '4px 0' }} />;
}

// A muted line under a control: a tier's hint, a note, a warning.
export function Note({ children, color = themeVars.textMuted }: { children: ReactNode; color?: string }) {
  return <div style={{ fontSize: 12.5, lineHeight: 1.45, color }}>{children}</div>;
}

// A titled row of the data card with its control below the texts.
export function DataRow({ title, sub, children }: { title: ReactNode; sub: ReactNode; children: ReactNode }) {
  return (
    <div style={{ display: 'flex', flexDirection: 'column', gap: 10 }}>
      <div>
        <div style={{ fontSize: 13.5, fontWeight: 600, color: themeVars.textStrong }}>{title}</div>
        <div style={{ marginTop: 3, fontSize: 12.5, lineHeight: 1.45, color: themeVars.textMuted }}>{sub}</div>
      </div>
      <div>{children}</div>
    </div>
  );
}

// The texts at the left, the action at the right.
export function SideRow({ title, sub, children }: { title: ReactNode; sub: ReactNode; children: ReactNode }) {
  return (
    <div style={{ display: 'flex', alignItems: 'center', gap: 16 }}>
      <div style={{ flex: 1, minWidth: 0 }}>
        <div style={{ fontSize: 13.5, fontWeight: 600, color: themeVars.textStrong }}>{title}</div>
        <div style={{ marginTop: 3, fontSize: 12.5, lineHeight: 1.45, color: themeVars.textMuted }}>{sub}</div>
      </div>
      <div style={{ flexShrink: 0 }}>{children}</div>
    </div>
  );
}

export function FieldLabel({ children }: { children: ReactNode }) {
  return <div style={{ fontSize: 12.5, fontWeight: 600, color: themeVars.textMuted }}>{children}</div>;
}

// The six accents in palette order; the labels are the palette's own names in every language.
export function AccentSwatches({ selected, onSelect }: { selected: AccentName; onSelect: (name: AccentName) => void }) {
  return (
    <div style={{ display: 'flex', gap: 10, flexWrap: 'wrap' }}>
      {(Object.keys(accentPalette) as AccentName[]).map((name) => {
        const entry = accentPalette[name];
        const chosen = name === selected;
        return (
          <button
            key={name}
            type="button"
            title={entry.label}
            aria-label={entry.label}
            aria-pressed={chosen}
            onClick={() => onSelect(name)}
            style={{
              width: 34,
              height: 34,
              borderRadius: '50%',
              padding: 0,
              cursor: 'pointer',
              background: 'transparent',
              border: `2px solid ${chosen ? entry.base : 'transparent'}`,
              display: 'inline-flex',
              alignItems: 'center',
              justifyContent: 'center',
            }}
          >
            <span style={{ width: 24, height: 24, borderRadius: '50%', background: entry.base }} />
          </button>
        );
      })}
    </div>
  );
}

// The two theme previews: page colour with a card, drawn in each theme's own colours.
const THEME_PREVIEWS = {
  dark: { page: '#1E1E1E', card: '#2C2C2E' },
  light: { page: '#FFFFFF', card: '#F5F5F7' },
} as const;

export function ThemeSwatches({
  selected,
  labels,
  onSelect,
}: {
  selected: 'dark' | 'light';
  labels: Record<'dark' | 'light', string>;
  onSelect: (mode: 'dark' | 'light') => void;
}) {
  return (
    <div style={{ display: 'flex', gap: 14 }}>
      {(['dark', 'light'] as const).map((mode) => {
        const chosen = mode === selected;
        const colors = THEME_PREVIEWS[mode];
        return (
          <button
            key={mode}
            type="button"
            aria-pressed={chosen}
            onClick={() => onSelect(mode)}
            style={{
              display: 'flex',
              flexDirection: 'column',
              alignItems: 'center',
              gap: 6,
              padding: 0,
              border: 'none',
              background: 'transparent',
              cursor: 'pointer',
              fontFamily: 'inherit',
            }}
          >
            <span
              style={{
                width: 52,
                height: 38,
                borderRadius: 8,
                background: colors.page,
                border: `2px solid ${chosen ? themeVars.accent : themeVars.borderStrong}`,
                display: 'flex',
                alignItems: 'center',
                justifyContent: 'center',
              }}
            >
              <span style={{ width: '60%', height: '55%', borderRadius: 4, background: colors.card }} />
            </span>
            <span style={{ fontSize: 12.5, fontWeight: chosen ? 600 : 500, color: chosen ? themeVars.accent : themeVars.textMuted }}>
              {labels[mode]}
            </span>
          </button>
        );
      })}
    </div>
  );
}

export interface PermissionRowProps {
  icon: IconName;
  label: string;
  description: string;
  granted: boolean;
  grantedLabel: string;
  grantLabel: string;
  onGrant: () => void;
}

export function PermissionRow({ icon, label, description, granted, grantedLabel, grantLabel, onGrant }: PermissionRowProps) {
  return (
    <div data-permission-row={icon} style={{ display: 'flex', alignItems: 'center', gap: 12 }}>
      <span
        style={{
          width: 30,
          height: 30,
          flexShrink: 0,
          borderRadius: 8,
          background: '#8A8F98',
          color: '#FFFFFF',
          display: 'inline-flex',
          alignItems: 'center',
          justifyContent: 'center',
        }}
      >
        <Icon name={icon} size={16} />
      </span>
      <div style={{ flex: 1, minWidth: 0 }}>
        <div style={{ display: 'flex', alignItems: 'center', gap: 8, fontSize: 13.5, fontWeight: 600, color: themeVars.textStrong }}>
          <StatusDot ok={granted} />
          {label}
        </div>
        <div style={{ marginTop: 3, fontSize: 12.5, lineHeight: 1.45, color: themeVars.textMuted }}>{description}</div>
      </div>
      {granted ? (
        <span style={{ flexShrink: 0, fontSize: 13, fontWeight: 600, color: themeVars.accent }}>{grantedLabel}</span>
      ) : (
        <HubButton variant="soft" size="sm" onClick={onGrant}>
          {grantLabel}
        </HubButton>
      )}
    </div>
  );
}
