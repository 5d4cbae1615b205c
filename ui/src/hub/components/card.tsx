import type { CSSProperties, KeyboardEvent, ReactNode } from 'react';

import { themeVars } from '../theme';

export interface CardProps {
  children?: ReactNode;
  padding?: number | string;
  // With an action the card is a focusable button that also fires on Enter and Space.
  onClick?: () => void;
  style?: CSSProperties;
  // The accessible name of a card with an action.
  ariaLabel?: string;
}

export function Card({ children, padding = 22, onClick, style, ariaLabel }: CardProps) {
  const look: CSSProperties = {
    background: themeVars.cardBgSubtle,
    boxShadow: themeVars.shadowSoft,
    borderRadius: 16,
    padding,
    ...(onClick ? { cursor: 'pointer' } : {}),
    ...style,
  };
  if (!onClick) return <div style={look}>{children}</div>;
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      onClick();
    }
  };
  return (
    <div role="button" tabIndex={0} aria-label={ariaLabel} style={look} onClick={onClick} onKeyDown={onKeyDown}>
      {children}
    </div>
  );
}
