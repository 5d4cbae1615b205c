import { useEffect, useRef, useState, type CSSProperties, type ReactNode } from 'react';

import { Icon, type IconName } from '../../design/icons';
import { readTipCollapsed, rememberTipCollapsed } from '../components/local_memory';
import { themeVars } from '../theme';

export const SECTION_MOTION_MS = 280;
const SECTION_EASING = 'cubic-bezier(0.25,0.46,0.45,0.94)';

// Where the body stands: at rest open or closed, or on its way. Only at rest open does it stop
// clipping, so that a drop-down inside can reach past its edge.
type Phase = 'open' | 'closed' | 'opening' | 'closing';

export interface CollapsibleSectionProps {
  // The section's open state is remembered under this key.
  storageKey: string;
  title: ReactNode;
  icon: IconName;
  children: ReactNode;
}

// A titled section whose body folds away. The body stays mounted while closed, so whatever it asks
// the core for still runs.
export function CollapsibleSection({ storageKey, title, icon, children }: CollapsibleSectionProps) {
  const [phase, setPhase] = useState<Phase>(() => (readTipCollapsed(storageKey) ? 'closed' : 'open'));
  const [height, setHeight] = useState<number | null>(null);
  const body = useRef<HTMLDivElement>(null);
  const settle = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const frame = useRef<number | undefined>(undefined);
  const open = phase === 'open' || phase === 'opening';

  useEffect(
    () => () => {
      clearTimeout(settle.current);
      if (frame.current !== undefined) cancelAnimationFrame(frame.current);
    },
    [],
  );

  const toggle = () => {
    clearTimeout(settle.current);
    if (frame.current !== undefined) cancelAnimationFrame(frame.current);
    const full = body.current?.scrollHeight ?? 0;
    if (open) {
      rememberTipCollapsed(storageKey, true);
      // Clip at the full height first, then shrink on the next frame so the change animates.
      setHeight(full);
      setPhase('closing');
      frame.current = requestAnimationFrame(() => {
        frame.current = requestAnimationFrame(() => setHeight(0));
      });
      settle.current = setTimeout(() => setPhase('closed'), SECTION_MOTION_MS);
    } else {
      rememberTipCollapsed(storageKey, false);
      setHeight(full);
      setPhase('opening');
      settle.current = setTimeout(() => {
        setPhase('open');
        setHeight(null);
      }, SECTION_MOTION_MS);
    }
  };

  const outer: CSSProperties =
    phase === 'open'
      ? {}
      : phase === 'closed'
        ? { height: 0, overflow: 'hidden' }
        : { height: height ?? 0, overflow: 'hidden', transition: `height ${SECTION_MOTION_MS}ms ${SECTION_EASING}` };

  return (
    <section data-section={storageKey} data-open={open} style={{ marginBottom: 18 }}>
      <button
        type="button"
        onClick={toggle}
        aria-expanded={open}
        style={{
          display: 'flex',
          alignItems: 'center',
          gap: 9,
          width: '100%',
          padding: '6px 2px 10px',
          border: 'none',
          background: 'transparent',
          color: themeVars.textStrong,
          fontFamily: 'inherit',
          fontSize: 15,
          fontWeight: 700,
          textAlign: 'left',
          cursor: 'pointer',
        }}
      >
        <Icon name={icon} size={16} style={{ color: themeVars.accent }} />
        <span style={{ flex: 1 }}>{title}</span>
        <Icon
          name="chevronDown"
          size={16}
          style={{ color: themeVars.textMuted, transition: 'transform 160ms ease', transform: open ? 'rotate(180deg)' : 'none' }}
        />
      </button>
      <div data-section-body="" aria-hidden={!open} style={outer}>
        <div
          ref={body}
          style={{
            background: themeVars.cardBgSubtle,
            boxShadow: themeVars.shadowSoft,
            borderRadius: 16,
            padding: 22,
            // Closed, its links and fields are out of the tab order as well as out of sight.
            visibility: phase === 'closed' ? 'hidden' : 'visible',
          }}
        >
          {children}
        </div>
      </div>
    </section>
  );
}
