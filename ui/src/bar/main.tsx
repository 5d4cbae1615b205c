import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { LanguageProvider, PlatformProvider } from '../texts/providers';
import { BarRoot } from './bar_root';
import { appendBarGlobalRules } from './global_rules';

appendBarGlobalRules();

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <LanguageProvider>
      <PlatformProvider>
        <BarRoot />
      </PlatformProvider>
    </LanguageProvider>
  </StrictMode>,
);
