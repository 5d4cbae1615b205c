import type { ReactNode } from 'react';

import { themeVars } from '../theme';

export interface SegmentedOption<T extends string> {
  value: T;
  label: ReactNode;
}

export interface SegmentedControlProps<T extends string> {
  options: readonly SegmentedOption<T>[];
  value: T;
  onChange: (value: T) => void;
  // Full width: the options share the row in equal columns.
  fullWidth?: boolean;
}

export function SegmentedControl<T extends string>({ options, value, onChange, fullWidth = false }: SegmentedControlProps<T>) {
  return (
    <div
      role="radiogroup"
      style={{
        display: fullWidth ? 'grid' : 'inline-flex',
        ...(fullWidth ? { gridTemplateColumns: `repeat(${options.length}, minmax(0, 1fr))` } : {}),
        gap: 3,
        padding: 3,
        borderRadius: 10,
        background: themeVars.track,
      }}
    >
      {options.map((option) => {
        const selected = option.value === value;
        return (
          <button
            key={option.value}
            type="button"
            role="radio"
            aria-checked={selected}
            onClick={() => onChange(option.value)}
            style={{
              border: 'none',
              borderRadius: 8,
              padding: '6px 12px',
              fontFamily: 'inherit',
              fontSize: 12.5,
              cursor: 'pointer',
              whiteSpace: 'nowrap',
              fontWeight: selected ? 600 : 500,
              color: selected ? themeVars.accent : themeVars.textMuted,
              background: selected ? themeVars.raised : 'transparent',
              boxShadow: selected ? themeVars.shadowSoft : 'none',
            }}
          >
            {option.label}
          </button>
        );
      })}
    </div>
  );
}
