import { tokenFonts } from '../design/tokens';
import { themeVars } from './theme';

// Stands in for the hub shell until it is built: the page background, the text font and the name.
export function HubRoot() {
  return (
    <div style={{ height: '100%', background: themeVars.pageBg, fontFamily: tokenFonts.apple, color: themeVars.textStrong }}>
      Nuvra
    </div>
  );
}
