import type { CSSProperties } from 'react';

import { themeVars } from '../theme';

// The text, date and time fields of the tasks, reminders and notes pages.
export const fieldStyle: CSSProperties = {
  boxSizing: 'border-box',
  height: 40,
  padding: '0 12px',
  borderRadius: 10,
  border: `1px solid ${themeVars.borderStrong}`,
  background: themeVars.cardBgSubtle,
  color: themeVars.textStrong,
  fontFamily: 'inherit',
  fontSize: 13.5,
  outline: 'none',
  colorScheme: 'inherit',
};

// A borderless button that reads as a link in muted text (show or hide the completed list).
export const textButtonStyle: CSSProperties = {
  border: 'none',
  background: 'none',
  padding: '4px 2px',
  fontFamily: 'inherit',
  fontSize: 13,
  fontWeight: 600,
  color: themeVars.textMuted,
  cursor: 'pointer',
};

// A small square icon button without a frame (remove, close, copy).
export function iconButtonStyle(size = 26): CSSProperties {
  return {
    display: 'inline-flex',
    alignItems: 'center',
    justifyContent: 'center',
    width: size,
    height: size,
    padding: 0,
    border: 'none',
    borderRadius: 7,
    background: 'transparent',
    color: themeVars.textMuted,
    cursor: 'pointer',
    flexShrink: 0,
  };
}
