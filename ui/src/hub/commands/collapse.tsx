import type { CSSProperties, ReactNode } from 'react';

import { Icon } from '../../design/icons';
import { themeVars } from '../theme';
import { COLLAPSE_TOOLTIP, EXPAND_TOOLTIP } from './page_texts';

const BODY_EASING = 'cubic-bezier(0.25,0.46,0.45,0.94)';
const CHEVRON_EASING = 'cubic-bezier(0.25,0.1,0.25,1)';

// Room around the body inside its clipping box, so the card's shadow is not cut off.
const SHADOW_ROOM = 8;

// Grows and shrinks its content's height. The content stays mounted while collapsed but is hidden once
// the height has run down, so neither the shadow room nor the keyboard reaches it.
export function CollapseBody({ open, children }: { open: boolean; children: ReactNode }) {
  return (
    <div
      data-open={open}
      style={{ display: 'grid', gridTemplateRows: open ? '1fr' : '0fr', transition: `grid-template-rows 280ms ${BODY_EASING}` }}
    >
      <div
        style={{
          overflow: 'hidden',
          minHeight: 0,
          padding: `0 ${SHADOW_ROOM}px ${SHADOW_ROOM}px`,
          margin: `0 -${SHADOW_ROOM}px -${SHADOW_ROOM}px`,
          visibility: open ? 'visible' : 'hidden',
          // Shown at once on opening; hidden only when the closing has run its course.
          transition: `visibility 0s linear ${open ? '0ms' : '280ms'}`,
        }}
      >
        {children}
      </div>
    </div>
  );
}

export function Chevron({ open }: { open: boolean }) {
  return (
    <Icon
      name="chevronUp"
      size={16}
      style={{
        color: themeVars.textFaint,
        transition: `transform 220ms ${CHEVRON_EASING}`,
        transform: open ? 'none' : 'rotate(180deg)',
      }}
    />
  );
}

export const headerTitleStyle: CSSProperties = { fontSize: 15, fontWeight: 500, color: themeVars.textStrong };

// A full-width header that toggles what sits under it; `onToggle` absent draws it as a plain heading.
export function CollapseHeader({
  open,
  onToggle,
  children,
}: {
  open: boolean;
  onToggle?: () => void;
  children: ReactNode;
}) {
  const row: CSSProperties = {
    display: 'flex',
    alignItems: 'center',
    gap: 8,
    width: '100%',
    padding: '4px 2px',
    marginBottom: 8,
    border: 'none',
    background: 'transparent',
    fontFamily: 'inherit',
    textAlign: 'left',
  };
  if (!onToggle) return <div style={row}>{children}</div>;
  return (
    <button
      type="button"
      onClick={onToggle}
      aria-expanded={open}
      title={open ? COLLAPSE_TOOLTIP : EXPAND_TOOLTIP}
      style={{ ...row, cursor: 'pointer' }}
    >
      {children}
      <span style={{ flex: 1 }} />
      <Chevron open={open} />
    </button>
  );
}
