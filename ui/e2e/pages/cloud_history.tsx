// The Kovi Cloud page's history card on its own, for the browser tests and for looking at it in both
// themes: ?mode=light picks the light theme; the language comes from the bridge as in the hub.
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';

import { applyAccent } from '../../src/design/accents';
import { tokenFonts } from '../../src/design/tokens';
import { CloudHistoryList } from '../../src/hub/cloud_history/cloud_history_list';
import { appendHubGlobalRules } from '../../src/hub/global_rules';
import { applyBackgroundMode, themeVars } from '../../src/hub/theme';
import { HUB_TEXTS } from '../../src/texts/hub_texts';
import { LanguageProvider, PlatformProvider } from '../../src/texts/providers';

appendHubGlobalRules();
applyBackgroundMode(new URLSearchParams(location.search).get('mode') ?? 'dark');
applyAccent('magenta');
createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <LanguageProvider texts={HUB_TEXTS}>
      <PlatformProvider>
        <div style={{ minHeight: '100%', background: themeVars.pageBg, color: themeVars.textBody, fontFamily: tokenFonts.apple }}>
          <div style={{ maxWidth: 820, margin: '0 auto', padding: '120px 44px 36px' }}>
            <CloudHistoryList />
          </div>
        </div>
      </PlatformProvider>
    </LanguageProvider>
  </StrictMode>,
);
