import type { ReactNode } from 'react';

import { TONES } from './tones';

export function Callout({ tone, title, children }: { tone: 'success' | 'caution'; title: ReactNode; children?: ReactNode }) {
  const colors = TONES[tone];
  return (
    <div style={{ background: colors.soft, border: `1px solid ${colors.softBorder}`, borderRadius: 9, padding: '10px 12px' }}>
      <div
        style={{
          color: colors.deep,
          fontSize: 10.5,
          fontWeight: 700,
          textTransform: 'uppercase',
          letterSpacing: 0.4,
          marginBottom: 4,
        }}
      >
        {title}
      </div>
      <div>{children}</div>
    </div>
  );
}
