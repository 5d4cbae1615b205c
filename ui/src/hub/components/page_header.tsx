import type { ReactNode } from 'react';

import { themeVars } from '../theme';

export function PageHeader({ title, sub }: { title: ReactNode; sub?: ReactNode }) {
  return (
    <div style={{ marginBottom: 22 }}>
      <h1 style={{ margin: 0, fontSize: 30, fontWeight: 600, letterSpacing: -0.4, color: themeVars.textStrong }}>{title}</h1>
      {sub !== undefined && sub !== null && (
        <div style={{ marginTop: 8, fontSize: 14, color: themeVars.textMuted }}>{sub}</div>
      )}
    </div>
  );
}
