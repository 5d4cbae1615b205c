import type { CSSProperties, ReactNode } from 'react';

import { themeVars } from '../theme';

export type HubButtonVariant = 'dark' | 'accent' | 'soft' | 'ghost';
export type HubButtonSize = 'md' | 'sm';

export interface HubButtonProps {
  children?: ReactNode;
  variant?: HubButtonVariant;
  size?: HubButtonSize;
  disabled?: boolean;
  onClick?: () => void;
  title?: string;
  style?: CSSProperties;
}

const VARIANTS: Record<HubButtonVariant, CSSProperties> = {
  dark: { background: themeVars.textStrong, color: themeVars.pageBg, border: '1px solid transparent' },
  accent: { background: themeVars.accent, color: themeVars.onAccent, border: '1px solid transparent' },
  soft: { background: themeVars.ctaSoftBg, color: themeVars.ctaText, border: `1px solid ${themeVars.ctaSoftBorder}` },
  ghost: { background: 'transparent', color: themeVars.textBody, border: `1px solid ${themeVars.borderStrong}` },
};

const SIZES: Record<HubButtonSize, CSSProperties> = {
  md: { padding: '9px 16px', fontSize: 13.5 },
  sm: { padding: '6px 12px', fontSize: 12.5 },
};

export function hubButtonStyle(variant: HubButtonVariant, size: HubButtonSize, disabled: boolean): CSSProperties {
  return {
    ...VARIANTS[variant],
    ...SIZES[size],
    // A disabled button goes faint, except the ghost, whose outline already reads as secondary.
    ...(disabled && variant !== 'ghost' ? { background: themeVars.textFaint } : {}),
    borderRadius: 10,
    fontWeight: 600,
    fontFamily: 'inherit',
    whiteSpace: 'nowrap',
    cursor: disabled ? 'default' : 'pointer',
    lineHeight: 1.2,
  };
}

export function HubButton({ children, variant = 'dark', size = 'md', disabled = false, onClick, title, style }: HubButtonProps) {
  return (
    <button
      type="button"
      title={title}
      disabled={disabled}
      onClick={onClick}
      style={{ ...hubButtonStyle(variant, size, disabled), ...style }}
    >
      {children}
    </button>
  );
}
