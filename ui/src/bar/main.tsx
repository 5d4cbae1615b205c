import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { BAR_TEXTS } from '../texts/bar_texts';
import { LanguageProvider, PlatformProvider } from '../texts/providers';
import { BarRoot } from './bar_root';
import { appendBarGlobalRules } from './global_rules';

appendBarGlobalRules();

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <LanguageProvider texts={BAR_TEXTS}>
      <PlatformProvider>
        <BarRoot />
      </PlatformProvider>
    </LanguageProvider>
  </StrictMode>,
);
