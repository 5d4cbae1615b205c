import { Fragment } from 'react';

import { Icon } from '../design/icons';
import { usePlatform, useTexts } from '../texts/providers';
import { DRAG_REGION } from './drag_region';
import { BOTTOM_GROUP, pageGroups, type HubPageKey } from './pages';
import { ENTRY_FONT_SIZE, SidebarLabel } from './sidebar_label';
import { themeVars } from './theme';

export interface SidebarProps {
  page: string;
  onSelect: (page: HubPageKey) => void;
}

export function Sidebar({ page, onSelect }: SidebarProps) {
  const texts = useTexts().sidebar;
  const platform = usePlatform();
  return (
    <nav
      style={{
        width: 210,
        flexShrink: 0,
        display: 'flex',
        flexDirection: 'column',
        borderRight: `1px solid ${themeVars.border}`,
        background: themeVars.sidebarBg,
        padding: '0 14px 14px',
        overflowY: 'auto',
      }}
    >
      <div {...DRAG_REGION} style={{ paddingTop: platform === 'windows' ? 12 : 40, paddingBottom: 16 }}>
        <div {...DRAG_REGION} style={{ fontSize: 20, fontWeight: 600, color: themeVars.textStrong, paddingLeft: 11 }}>
          Nuvra
        </div>
      </div>
      {pageGroups().map(({ group, pages }, index) => (
        <Fragment key={group}>
          {group === BOTTOM_GROUP && <div style={{ flex: 1 }} />}
          <div
            style={{
              display: 'flex',
              flexDirection: 'column',
              gap: 3,
              ...(index > 0 ? { borderTop: `1px solid ${themeVars.border}`, marginTop: 10, paddingTop: 10 } : {}),
            }}
          >
            {pages.map(({ key, icon }) => {
              const active = key === page;
              return (
                <button
                  key={key}
                  type="button"
                  data-page={key}
                  aria-current={active ? 'page' : undefined}
                  onClick={() => onSelect(key)}
                  style={{
                    display: 'flex',
                    alignItems: 'center',
                    gap: 11,
                    width: '100%',
                    padding: '8px 11px',
                    border: 'none',
                    borderRadius: 10,
                    fontFamily: 'inherit',
                    fontSize: ENTRY_FONT_SIZE,
                    textAlign: 'left',
                    cursor: 'pointer',
                    color: active ? themeVars.accent : themeVars.textBody,
                    background: active ? themeVars.accentSoft : 'transparent',
                    transition: 'color 120ms ease, background 120ms ease',
                  }}
                >
                  <Icon name={icon} size={18} style={{ color: active ? themeVars.accent : themeVars.textMuted }} />
                  <SidebarLabel text={texts[key]} selected={active} />
                </button>
              );
            })}
          </div>
        </Fragment>
      ))}
    </nav>
  );
}
