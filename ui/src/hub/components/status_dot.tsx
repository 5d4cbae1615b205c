import { tokenColors } from '../../design/tokens';
import { themeVars } from '../theme';

export function StatusDot({ ok }: { ok: boolean }) {
  return (
    <span
      aria-hidden="true"
      style={{
        display: 'inline-block',
        flexShrink: 0,
        width: 9,
        height: 9,
        borderRadius: '50%',
        background: ok ? tokenColors.success : tokenColors.error,
        boxShadow: ok ? `0 0 0 3px ${themeVars.accentSoft}` : 'none',
      }}
    />
  );
}
