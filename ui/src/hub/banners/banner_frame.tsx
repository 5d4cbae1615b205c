import type { ReactNode } from 'react';

import { Icon, type IconName } from '../../design/icons';
import { TONES } from '../components/tones';

export type BannerTone = 'severe' | 'caution';

export function bannerColors(tone: BannerTone) {
  return TONES[tone === 'severe' ? 'danger' : 'caution'];
}

export interface BannerFrameProps {
  tone: BannerTone;
  icon: IconName;
  title?: ReactNode;
  children?: ReactNode;
  actions?: ReactNode;
  // Names the banner for tests and assistive tools.
  name: string;
}

// The common frame of the hub's status banners: icon, bold title and text, actions at the right.
export function BannerFrame({ tone, icon, title, children, actions, name }: BannerFrameProps) {
  const colors = bannerColors(tone);
  return (
    <div
      role="status"
      data-banner={name}
      style={{
        display: 'flex',
        alignItems: 'flex-start',
        gap: 10,
        padding: '10px 14px',
        borderRadius: 12,
        fontSize: 13,
        marginBottom: 18,
        background: colors.soft,
        border: `1px solid ${colors.softBorder}`,
      }}
    >
      <Icon name={icon} size={15} style={{ color: colors.deep, marginTop: 2 }} />
      <div style={{ flex: 1, minWidth: 0 }}>
        {title !== undefined && <div style={{ fontWeight: 700, color: colors.deep, marginBottom: 2 }}>{title}</div>}
        {children}
      </div>
      {actions && <div style={{ display: 'flex', gap: 12, alignItems: 'center', flexShrink: 0 }}>{actions}</div>}
    </div>
  );
}

// A plain text button in the banner's deep colour.
export function BannerAction({ tone, onClick, children }: { tone: BannerTone; onClick: () => void; children: ReactNode }) {
  return (
    <button
      type="button"
      onClick={onClick}
      style={{
        border: 'none',
        background: 'transparent',
        padding: 0,
        color: bannerColors(tone).deep,
        fontFamily: 'inherit',
        fontSize: 13,
        fontWeight: 600,
        cursor: 'pointer',
        whiteSpace: 'nowrap',
      }}
    >
      {children}
    </button>
  );
}
