import { accentFor } from '../design/accents';
import { tokenGeometry } from '../design/tokens';
import { barKeyframes } from './global_rules';

// Stands in for the bar shell until it is built: the idle dot, centred on the transparent window, and
// the bar's keyframes, rendered with the root in the accent (magenta until the settings arrive).
export function BarRoot() {
  const { width, height } = tokenGeometry.restDot;
  const accent = accentFor('magenta');
  return (
    <div style={{ height: '100%', display: 'flex', alignItems: 'center', justifyContent: 'center' }}>
      <style>{barKeyframes(accent)}</style>
      <div style={{ width, height, borderRadius: '50%', background: accent.bright }} />
    </div>
  );
}
