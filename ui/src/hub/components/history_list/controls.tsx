// The header controls and the foot of the two history lists: the search field, the filter button with
// its count, the sliding filter panel, the filter selects, "Load more" and the list's notes.
import type { CSSProperties, ReactNode } from 'react';

import { Icon } from '../../../design/icons';
import { useTexts } from '../../../texts/providers';
import { HubButton } from '../hub_button';
import { themeVars } from '../../theme';

export function SearchField({ value, onChange }: { value: string; onChange: (value: string) => void }) {
  const texts = useTexts().home;
  return (
    <label style={{ position: 'relative', display: 'flex', alignItems: 'center', flex: '1 1 180px', minWidth: 180, maxWidth: 320 }}>
      <Icon name="search" size={14} style={{ position: 'absolute', left: 10, color: themeVars.textMuted, pointerEvents: 'none' }} />
      <input
        type="search"
        data-history-search=""
        value={value}
        placeholder={texts.searchHistory}
        aria-label={texts.searchHistory}
        onChange={(event) => onChange(event.target.value)}
        style={{
          width: '100%',
          height: 34,
          padding: '0 10px 0 30px',
          borderRadius: 10,
          border: `1px solid ${themeVars.border}`,
          background: themeVars.raised,
          color: themeVars.textBody,
          fontFamily: 'inherit',
          fontSize: 13,
          outline: 'none',
        }}
      />
    </label>
  );
}

export interface FilterButtonProps {
  activeCount: number;
  open: boolean;
  highlighted: boolean;
  onToggle: () => void;
}

// A 34 px square button; its badge counts the active filters (the search text is not one).
export function FilterButton({ activeCount, open, highlighted, onToggle }: FilterButtonProps) {
  const texts = useTexts().home;
  return (
    <button
      type="button"
      data-filter-button=""
      title={texts.filter}
      aria-label={texts.filter}
      aria-expanded={open}
      onClick={onToggle}
      style={{
        position: 'relative',
        flexShrink: 0,
        width: 34,
        height: 34,
        display: 'flex',
        alignItems: 'center',
        justifyContent: 'center',
        borderRadius: 10,
        cursor: 'pointer',
        border: `1px solid ${highlighted ? themeVars.accentSoftBorder : themeVars.border}`,
        background: highlighted ? themeVars.accentSoft : themeVars.raised,
        color: highlighted ? themeVars.accent : themeVars.textMuted,
      }}
    >
      <Icon name="filter" size={15} />
      {activeCount > 0 && (
        <span
          data-filter-count=""
          style={{
            position: 'absolute',
            top: -6,
            right: -6,
            minWidth: 17,
            height: 17,
            padding: '0 4px',
            borderRadius: 9,
            background: themeVars.accent,
            color: themeVars.onAccent,
            fontSize: 10.5,
            fontWeight: 700,
            lineHeight: '17px',
            textAlign: 'center',
          }}
        >
          {activeCount}
        </span>
      )}
    </button>
  );
}

// Slides open and shut over 240 ms; while shut its controls can be neither seen nor focused.
export function SlidingPanel({ open, children }: { open: boolean; children: ReactNode }) {
  return (
    <div
      data-filter-panel={open ? 'open' : 'closed'}
      inert={!open}
      style={{ display: 'grid', gridTemplateRows: open ? '1fr' : '0fr', transition: 'grid-template-rows 240ms ease' }}
    >
      <div style={{ overflow: 'hidden', minHeight: 0 }}>
        <div style={{ display: 'flex', flexWrap: 'wrap', alignItems: 'center', gap: 10, paddingTop: 12 }}>{children}</div>
      </div>
    </div>
  );
}

export interface FilterOption {
  value: string;
  label: string;
}

export function FilterSelect({
  name,
  value,
  options,
  onChange,
}: {
  name: string;
  value: string;
  options: readonly FilterOption[];
  onChange: (value: string) => void;
}) {
  const chosen = value !== '';
  return (
    <select
      data-filter={name}
      value={value}
      onChange={(event) => onChange(event.target.value)}
      style={{
        height: 32,
        maxWidth: 220,
        padding: '0 8px',
        borderRadius: 9,
        border: `1px solid ${chosen ? themeVars.accentSoftBorder : themeVars.border}`,
        background: themeVars.raised,
        color: chosen ? themeVars.accent : themeVars.textBody,
        fontFamily: 'inherit',
        fontSize: 12.5,
        cursor: 'pointer',
      }}
    >
      {options.map((option) => (
        <option key={option.value} value={option.value}>
          {option.label}
        </option>
      ))}
    </select>
  );
}

export function ClearFiltersButton({ onClick }: { onClick: () => void }) {
  const texts = useTexts().home;
  return (
    <button
      type="button"
      data-clear-filters=""
      onClick={onClick}
      style={{ ...linkStyle, fontSize: 12.5, fontWeight: 600 }}
    >
      {texts.clearFilters}
    </button>
  );
}

export function LoadMoreButton({ loading, onClick }: { loading: boolean; onClick: () => void }) {
  const texts = useTexts().home;
  return (
    <div data-load-more="" style={{ display: 'flex', justifyContent: 'center', padding: '12px 0 4px' }}>
      <HubButton variant="ghost" size="sm" disabled={loading} onClick={onClick}>
        {loading ? texts.loading : texts.loadMore}
      </HubButton>
    </div>
  );
}

export function ListNote({ children }: { children: ReactNode }) {
  return (
    <div data-list-note="" style={{ padding: '28px 12px', textAlign: 'center', fontSize: 13.5, color: themeVars.textMuted, lineHeight: 1.5 }}>
      {children}
    </div>
  );
}

// A button that reads as a link in the accent colour.
export const linkStyle: CSSProperties = {
  border: 'none',
  background: 'transparent',
  padding: 0,
  fontFamily: 'inherit',
  color: themeVars.accent,
  cursor: 'pointer',
};
