import { useState, type CSSProperties, type KeyboardEvent, type ReactNode } from 'react';

import { Icon } from '../../design/icons';
import { ConfirmButton } from '../components/confirm_button';
import { themeVars } from '../theme';

// Hover and keyboard focus of a card: either shows its delete box.
export function useCardAttention() {
  const [hovered, setHovered] = useState(false);
  const [focused, setFocused] = useState(false);
  return {
    shown: hovered || focused,
    handlers: {
      onMouseEnter: () => setHovered(true),
      onMouseLeave: () => setHovered(false),
      onFocus: () => setFocused(true),
      onBlur: (event: { currentTarget: HTMLElement; relatedTarget: EventTarget | null }) => {
        if (!(event.relatedTarget instanceof Node) || !event.currentTarget.contains(event.relatedTarget)) setFocused(false);
      },
    },
  };
}

// Read by assistive technology, not shown: the name of a button that shows only an icon.
const UNSEEN: CSSProperties = {
  position: 'absolute',
  width: 1,
  height: 1,
  margin: -1,
  padding: 0,
  border: 0,
  overflow: 'hidden',
  clip: 'rect(0 0 0 0)',
  whiteSpace: 'nowrap',
};

// The small box at a card's top right with its two-step delete. Clicks and keys in it stay in it.
// `label` names the close icon for assistive technology.
export function DeleteBox({ label, confirmLabel, onConfirm }: { label: string; confirmLabel: string; onConfirm: () => void }) {
  const keep = (event: { stopPropagation: () => void }) => event.stopPropagation();
  return (
    <div
      data-delete-box=""
      onClick={keep}
      onKeyDown={keep}
      style={{
        position: 'absolute',
        top: 8,
        right: 8,
        zIndex: 2,
        padding: 3,
        borderRadius: 12,
        background: themeVars.raised,
        boxShadow: themeVars.shadowSoft,
      }}
    >
      <ConfirmButton confirmLabel={confirmLabel} onConfirm={onConfirm}>
        <Icon name="close" size={13} style={{ display: 'block' }} />
        <span style={UNSEEN}>{label}</span>
      </ConfirmButton>
    </div>
  );
}

// Enter and Space on the element itself (not on a control inside it) act like a click.
export function pressKeys(action: () => void) {
  return (event: KeyboardEvent<HTMLElement>) => {
    if (event.target !== event.currentTarget) return;
    if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      action();
    }
  };
}

// The dashed tile at the end of a grid that adds a file.
export function AddTile({ label, note, onAdd }: { label: string; note: string; onAdd: () => void }) {
  const [hovered, setHovered] = useState(false);
  return (
    <div
      role="button"
      tabIndex={0}
      data-add-tile=""
      onClick={onAdd}
      onKeyDown={pressKeys(onAdd)}
      onMouseEnter={() => setHovered(true)}
      onMouseLeave={() => setHovered(false)}
      style={{
        minHeight: 187,
        display: 'flex',
        flexDirection: 'column',
        alignItems: 'center',
        justifyContent: 'center',
        gap: 8,
        padding: 18,
        borderRadius: 16,
        border: `1.5px dashed ${hovered ? themeVars.accent : themeVars.borderStrong}`,
        background: hovered ? themeVars.accentSoft : 'transparent',
        color: hovered ? themeVars.ctaText : themeVars.textMuted,
        textAlign: 'center',
        cursor: 'pointer',
        transition: 'background 150ms ease, border-color 150ms ease',
      }}
    >
      <span
        style={{
          width: 34,
          height: 34,
          borderRadius: '50%',
          display: 'flex',
          alignItems: 'center',
          justifyContent: 'center',
          background: themeVars.track,
        }}
      >
        <Icon name="plus" size={17} />
      </span>
      <span style={{ fontSize: 14, fontWeight: 600, color: hovered ? themeVars.ctaText : themeVars.textStrong }}>{label}</span>
      <span style={{ fontSize: 12, lineHeight: 1.4 }}>{note}</span>
    </div>
  );
}

export function ErrorLine({ children }: { children: ReactNode }) {
  return (
    <div role="alert" style={{ color: themeVars.dangerDeep, fontSize: 13, lineHeight: 1.45 }}>
      {children}
    </div>
  );
}
