import { useState, type ReactNode } from 'react';

import { Icon, type IconName } from '../../design/icons';
import { readTipCollapsed, rememberTipCollapsed } from './local_memory';
import { TONES } from './tones';

export interface CollapsibleTipProps {
  tone: 'tip' | 'caution' | 'success';
  title: ReactNode;
  // The tip's collapsed state is remembered under this key across page switches and restarts.
  storageKey: string;
  icon?: IconName;
  children?: ReactNode;
}

// A collapsed flag kept in the hub's collapse memory under `storageKey`; open unless collapsed before.
export function useRememberedCollapse(storageKey: string): [boolean, () => void] {
  const [collapsed, setCollapsed] = useState(() => readTipCollapsed(storageKey));
  const toggle = () => {
    const next = !collapsed;
    setCollapsed(next);
    rememberTipCollapsed(storageKey, next);
  };
  return [collapsed, toggle];
}

export function CollapsibleTip({ tone, title, storageKey, icon, children }: CollapsibleTipProps) {
  const [collapsed, toggle] = useRememberedCollapse(storageKey);
  const colors = TONES[tone];
  return (
    <div style={{ background: colors.soft, borderRadius: 12 }}>
      <button
        type="button"
        onClick={toggle}
        aria-expanded={!collapsed}
        // The same words in both languages.
        title={collapsed ? 'Expand' : 'Collapse'}
        style={{
          display: 'flex',
          alignItems: 'center',
          gap: 8,
          width: '100%',
          padding: '12px 14px',
          border: 'none',
          background: 'transparent',
          color: colors.deep,
          fontFamily: 'inherit',
          fontSize: 13.5,
          fontWeight: 600,
          textAlign: 'left',
          cursor: 'pointer',
        }}
      >
        {icon && <Icon name={icon} size={15} />}
        <span style={{ flex: 1 }}>{title}</span>
        <Icon
          name="chevronUp"
          size={15}
          style={{ transition: 'transform 220ms ease', transform: collapsed ? 'rotate(180deg)' : 'none' }}
        />
      </button>
      {!collapsed && <div style={{ padding: '0 14px 14px' }}>{children}</div>}
    </div>
  );
}
