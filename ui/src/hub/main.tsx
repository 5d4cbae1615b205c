import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { applyAccent } from '../design/accents';
import '../design/fonts.css';
import { HUB_TEXTS } from '../texts/hub_texts';
import { LanguageProvider, PlatformProvider } from '../texts/providers';
import { appendHubGlobalRules } from './global_rules';
import { HubRoot } from './hub_root';
import { applyBackgroundMode } from './theme';

// The defaults are in place before the first render, so the hub never draws with unset properties;
// the settings replace them once they arrive.
appendHubGlobalRules();
applyBackgroundMode('dark');
applyAccent('magenta');

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <LanguageProvider texts={HUB_TEXTS}>
      <PlatformProvider>
        <HubRoot />
      </PlatformProvider>
    </LanguageProvider>
  </StrictMode>,
);
