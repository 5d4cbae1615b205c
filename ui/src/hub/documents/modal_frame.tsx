import { useEffect, useRef, type ReactNode } from 'react';

import { themeVars } from '../theme';

// The dimmed page behind a dialog.
const BACKDROP = 'rgba(0,0,0,0.45)';

export interface ModalFrameProps {
  // Width in CSS pixels, and the most of the window the dialog may take, in percent.
  width: number;
  maxWidthPercent: number;
  maxHeightPercent: number;
  onClose: () => void;
  labelledBy: string;
  children: ReactNode;
}

// A dialog over the dimmed page; a click on the dimmed area or Escape anywhere closes it. A press
// that starts inside the dialog (selecting text, say) and ends outside it does not count as a click
// outside.
export function ModalFrame({ width, maxWidthPercent, maxHeightPercent, onClose, labelledBy, children }: ModalFrameProps) {
  const pressedOutside = useRef(false);
  const close = useRef(onClose);
  close.current = onClose;

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === 'Escape') close.current();
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, []);

  return (
    <div
      data-modal-backdrop=""
      onMouseDown={(event) => {
        pressedOutside.current = event.target === event.currentTarget;
      }}
      onClick={(event) => {
        if (event.target === event.currentTarget && pressedOutside.current) onClose();
        pressedOutside.current = false;
      }}
      style={{
        position: 'fixed',
        inset: 0,
        zIndex: 50,
        background: BACKDROP,
        display: 'flex',
        alignItems: 'center',
        justifyContent: 'center',
      }}
    >
      <div
        role="dialog"
        aria-modal="true"
        aria-labelledby={labelledBy}
        style={{
          width,
          maxWidth: `${maxWidthPercent}%`,
          maxHeight: `${maxHeightPercent}%`,
          display: 'flex',
          flexDirection: 'column',
          overflow: 'hidden',
          borderRadius: 16,
          background: themeVars.cardBg,
          boxShadow: themeVars.shadow,
          color: themeVars.textBody,
          fontSize: 13.5,
        }}
      >
        {children}
      </div>
    </div>
  );
}

export const DIALOG_TITLE_STYLE = { fontSize: 17, fontWeight: 600, color: themeVars.textStrong } as const;

export const FIELD_STYLE = {
  width: '100%',
  padding: '8px 10px',
  borderRadius: 9,
  border: `1px solid ${themeVars.borderStrong}`,
  background: themeVars.raised,
  color: themeVars.textBody,
  fontFamily: 'inherit',
  fontSize: 13.5,
  outline: 'none',
} as const;

// A button that reads as a link, for a dialog's way to another dialog.
export function LinkButton({ onClick, children }: { onClick: () => void; children: string }) {
  return (
    <button
      type="button"
      onClick={onClick}
      style={{
        border: 'none',
        background: 'none',
        padding: 0,
        font: 'inherit',
        fontSize: 12.5,
        textAlign: 'left',
        color: themeVars.ctaText,
        textDecoration: 'underline',
        cursor: 'pointer',
      }}
    >
      {children}
    </button>
  );
}
