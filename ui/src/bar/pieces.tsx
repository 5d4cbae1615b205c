// The pieces every bar card is built from: the header row, the orb, the three kinds of button and the
// field style. Colours come from the fixed dark palette and the accent entry, never from the hub's
// custom properties.
import { useState, type CSSProperties, type MouseEvent, type ReactNode } from 'react';

import type { Accent } from '../design/accents';
import { Icon, type IconName } from '../design/icons';
import { tokenColors, tokenFonts, tokenSurfaces } from '../design/tokens';
import { FOOTER_ROW, HEADER_ROW } from './layout';

// The header and a footer of one-line buttons are exactly as high as their rows in the cards' height
// budgets (layout.ts), whatever line height the system font gives their text: a taller one would take
// its pixels from the card's body and clip it. A label too long for the footer still wraps (inside its
// button) rather than run past the card's edge.

// Font sizes inside cards.
export const FONT = { label: 13, body: 15, action: 14, heading: 18 } as const;

// Keeps the keyboard focus in the field being edited when a button is pressed.
export function keepFocus(event: MouseEvent): void {
  event.preventDefault();
}

export function fieldStyle(fontSize: number): CSSProperties {
  return {
    fontSize,
    fontFamily: tokenFonts.apple,
    color: tokenColors.pillText,
    background: tokenSurfaces.raised,
    border: `1px solid ${tokenSurfaces.cardBorder}`,
    borderRadius: 7,
    padding: '5px 8px',
    outline: 'none',
    width: '100%',
  };
}

// The style of a multi-line field that takes the free height of its card.
export function areaStyle(fontSize: number): CSSProperties {
  return { ...fieldStyle(fontSize), flex: 1, minHeight: 0, resize: 'none', lineHeight: 1.4, padding: '6px 8px' };
}

export const fieldLabelStyle: CSSProperties = {
  fontSize: FONT.action,
  fontWeight: 600,
  letterSpacing: 0.3,
  textTransform: 'uppercase',
  color: tokenColors.pillTextMuted,
  marginBottom: 3,
};

export interface OrbProps {
  size: number;
  colour: string;
  glow?: string;
  thinking?: boolean;
}

export function Orb({ size, colour, glow = colour, thinking = false }: OrbProps) {
  const dot = Math.round(0.42 * size);
  return (
    <span
      style={{ position: 'relative', width: size, height: size, flexShrink: 0, display: 'inline-flex', alignItems: 'center', justifyContent: 'center' }}
    >
      <span
        style={{
          width: dot,
          height: dot,
          borderRadius: '50%',
          background: `radial-gradient(circle at 35% 30%, ${colour}, ${glow})`,
          boxShadow: `0 0 6px ${glow}`,
        }}
      />
      {thinking && (
        <span
          data-orb-ring=""
          style={{
            position: 'absolute',
            inset: 0,
            borderRadius: '50%',
            border: `1px solid ${colour}`,
            opacity: 0.7,
            animation: 'orbRing 1.5s ease-out infinite',
          }}
        />
      )}
    </span>
  );
}

export interface CardHeaderProps {
  icon?: IconName;
  label: string;
  colour: string;
  textSize?: number;
  iconSize?: number;
  glow?: string;
  orb?: boolean;
  orbThinking?: boolean;
  onClose?: () => void;
  closeLabel?: string;
  recording?: boolean;
}

export function CardHeader({
  icon,
  label,
  colour,
  textSize = FONT.label,
  iconSize = FONT.label,
  glow,
  orb = false,
  orbThinking = false,
  onClose,
  closeLabel,
  recording = false,
}: CardHeaderProps) {
  return (
    <div style={{ display: 'flex', alignItems: 'center', gap: 6, flexShrink: 0, height: HEADER_ROW }}>
      <div style={{ display: 'flex', alignItems: 'center', gap: 8, flex: 1, minWidth: 0 }}>
        {orb ? (
          <Orb size={iconSize} colour={colour} glow={glow ?? colour} thinking={orbThinking} />
        ) : (
          icon && <Icon name={icon} size={iconSize} style={{ color: colour }} />
        )}
        <span
          style={{
            fontSize: textSize,
            fontWeight: 700,
            letterSpacing: 0.5,
            textTransform: 'uppercase',
            color: colour,
            overflow: 'hidden',
            textOverflow: 'ellipsis',
            whiteSpace: 'nowrap',
          }}
        >
          {label}
        </span>
        {recording && (
          <span
            data-recording-dot=""
            style={{
              width: 11,
              height: 11,
              borderRadius: '50%',
              flexShrink: 0,
              background: colour,
              boxShadow: `0 0 8px 2px ${colour}8C`,
              animation: 'koviPulse 1.1s ease-in-out infinite',
            }}
          />
        )}
      </div>
      {onClose && (
        <button
          type="button"
          title={closeLabel}
          aria-label={closeLabel}
          onMouseDown={keepFocus}
          onClick={onClose}
          style={{
            width: 22,
            height: 22,
            borderRadius: '50%',
            border: 'none',
            padding: 0,
            background: 'rgba(255,255,255,0.07)',
            color: tokenColors.pillTextMuted,
            display: 'inline-flex',
            alignItems: 'center',
            justifyContent: 'center',
            cursor: 'pointer',
          }}
        >
          <Icon name="close" size={11} />
        </button>
      )}
    </div>
  );
}

export interface TextButtonProps {
  textSize?: number;
  colour?: string;
  disabled?: boolean;
  onClick?: () => void;
  children: ReactNode;
  title?: string;
}

export function TextButton({ textSize = FONT.action, colour, disabled = false, onClick, children, title }: TextButtonProps) {
  const [hovered, setHovered] = useState(false);
  return (
    <button
      type="button"
      title={title}
      disabled={disabled}
      onMouseDown={keepFocus}
      onMouseEnter={() => setHovered(true)}
      onMouseLeave={() => setHovered(false)}
      onClick={onClick}
      style={{
        border: 'none',
        background: hovered && !disabled ? 'rgba(255,255,255,0.07)' : 'transparent',
        borderRadius: 7,
        color: disabled ? tokenColors.pillTextMuted : (colour ?? tokenColors.pillTextMuted),
        opacity: disabled ? 0.45 : 1,
        fontWeight: 600,
        fontSize: textSize,
        fontFamily: tokenFonts.apple,
        padding: '6px 10px',
        lineHeight: '17px',
        minHeight: FOOTER_ROW,
        cursor: disabled ? 'default' : 'pointer',
        transition: 'background 120ms, opacity 120ms',
        display: 'inline-flex',
        alignItems: 'center',
        gap: 6,
      }}
    >
      {children}
    </button>
  );
}

export interface ActionButtonProps {
  accent: Accent;
  icon?: IconName;
  disabled?: boolean;
  danger?: boolean;
  textSize?: number;
  iconSize?: number;
  onClick?: () => void;
  children: ReactNode;
  // The neutral look of the due reminder's Done.
  look?: CSSProperties;
}

export function ActionButton({
  accent,
  icon,
  disabled = false,
  danger = false,
  textSize = FONT.action,
  iconSize = FONT.action,
  onClick,
  children,
  look,
}: ActionButtonProps) {
  const [hovered, setHovered] = useState(false);
  const colours: CSSProperties = disabled
    ? { background: tokenColors.pillTextMuted, borderColor: 'transparent', color: tokenColors.slate950 }
    : danger
      ? { background: 'rgba(255,107,107,0.2)', borderColor: 'rgba(255,107,107,0.45)', color: tokenColors.error }
      : { background: accent.soft, borderColor: accent.softBorder, color: accent.bright, ...look };
  return (
    <button
      type="button"
      disabled={disabled}
      onMouseDown={keepFocus}
      onMouseEnter={() => setHovered(true)}
      onMouseLeave={() => setHovered(false)}
      onClick={onClick}
      style={{
        border: '1px solid',
        ...colours,
        borderRadius: 8,
        fontWeight: 700,
        fontSize: textSize,
        fontFamily: tokenFonts.apple,
        padding: '5px 13px',
        lineHeight: '17px',
        minHeight: FOOTER_ROW,
        opacity: hovered && !disabled ? 0.87 : 1,
        cursor: disabled ? 'default' : 'pointer',
        display: 'inline-flex',
        alignItems: 'center',
        gap: 6,
      }}
    >
      {icon && <Icon name={icon} size={iconSize} />}
      {children}
    </button>
  );
}

export interface ChoiceButtonProps {
  accent: Accent;
  textSize?: number;
  onClick: () => void;
  children: ReactNode;
}

export function ChoiceButton({ accent, textSize = FONT.body, onClick, children }: ChoiceButtonProps) {
  const [hovered, setHovered] = useState(false);
  return (
    <button
      type="button"
      onMouseEnter={() => setHovered(true)}
      onMouseLeave={() => setHovered(false)}
      onClick={onClick}
      style={{
        width: '100%',
        textAlign: 'left',
        border: `1px solid ${accent.softBorder}`,
        borderRadius: 8,
        background: hovered ? accent.soft : 'transparent',
        color: tokenColors.pillText,
        fontWeight: 600,
        fontSize: textSize,
        fontFamily: tokenFonts.apple,
        padding: '9px 12px',
        cursor: 'pointer',
      }}
    >
      {children}
    </button>
  );
}

// A card: header, body and footer in a column with the rows' gap.
export function CardColumn({ children, label }: { children: ReactNode; label?: string }) {
  return (
    <div role="group" aria-label={label} style={{ display: 'flex', flexDirection: 'column', gap: 8, height: '100%', minHeight: 0 }}>
      {children}
    </div>
  );
}

// The footer row, its controls spread to both ends.
export function CardFooter({ children }: { children: ReactNode }) {
  return (
    <div style={{ display: 'flex', alignItems: 'center', justifyContent: 'space-between', gap: 8, flexShrink: 0, minHeight: FOOTER_ROW }}>
      {children}
    </div>
  );
}

// A small round icon button of the lists and the quick entry (copy, edit).
export function IconButton({
  icon,
  size = 24,
  iconSize = 19,
  colour,
  title,
  onClick,
  margin,
}: {
  icon: IconName;
  size?: number;
  iconSize?: number;
  colour?: string;
  title?: string;
  onClick: () => void;
  margin?: string;
}) {
  return (
    <button
      type="button"
      title={title}
      aria-label={title}
      onMouseDown={keepFocus}
      onClick={onClick}
      style={{
        width: size,
        height: size,
        margin,
        flexShrink: 0,
        border: 'none',
        padding: 0,
        borderRadius: 6,
        background: 'transparent',
        color: colour ?? tokenColors.pillTextMuted,
        display: 'inline-flex',
        alignItems: 'center',
        justifyContent: 'center',
        cursor: 'pointer',
      }}
    >
      <Icon name={icon} size={iconSize} />
    </button>
  );
}
