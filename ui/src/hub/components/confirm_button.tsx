import { useEffect, useState, type ReactNode } from 'react';

import { tokenColors } from '../../design/tokens';
import { HubButton, hubButtonStyle } from './hub_button';

// An armed button gives up by itself after this long, so a stray second click later cannot erase.
export const CONFIRM_DISARM_MS = 4_000;

export interface ConfirmButtonProps {
  children: ReactNode;
  confirmLabel: ReactNode;
  onConfirm: () => void;
  disabled?: boolean;
}

// Two steps for anything that erases: the first click arms, the second (on the red button) acts.
export function ConfirmButton({ children, confirmLabel, onConfirm, disabled = false }: ConfirmButtonProps) {
  const [armed, setArmed] = useState(false);

  useEffect(() => {
    if (!armed) return;
    const timer = setTimeout(() => setArmed(false), CONFIRM_DISARM_MS);
    return () => clearTimeout(timer);
  }, [armed]);

  if (!armed) {
    return (
      <HubButton variant="ghost" size="sm" disabled={disabled} onClick={() => setArmed(true)}>
        {children}
      </HubButton>
    );
  }
  return (
    <span style={{ display: 'inline-flex', gap: 6 }}>
      {/* The same word in both languages. */}
      <HubButton variant="ghost" size="sm" onClick={() => setArmed(false)}>
        Cancel
      </HubButton>
      <button
        type="button"
        onClick={() => {
          setArmed(false);
          onConfirm();
        }}
        style={{
          ...hubButtonStyle('ghost', 'sm', false),
          color: tokenColors.error,
          border: `1px solid ${tokenColors.error}`,
        }}
      >
        {confirmLabel}
      </button>
    </span>
  );
}
