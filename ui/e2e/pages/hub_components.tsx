// Every shared hub component on one page, for the browser tests and for looking at them in both
// themes: ?mode=light picks the light theme; the language comes from the bridge as in the hub.
import { StrictMode, useState } from 'react';
import { createRoot } from 'react-dom/client';

import { applyAccent } from '../../src/design/accents';
import { tokenFonts } from '../../src/design/tokens';
import {
  Callout,
  Card,
  CollapsibleTip,
  CommandModeControl,
  ConfirmButton,
  HubButton,
  ModelDownloadRow,
  PageHeader,
  QuotedText,
  SegmentedControl,
  StatusDot,
  useCommandMode,
} from '../../src/hub/components';
import { appendHubGlobalRules } from '../../src/hub/global_rules';
import { applyBackgroundMode, themeVars } from '../../src/hub/theme';
import { HUB_TEXTS } from '../../src/texts/hub_texts';
import { LanguageProvider, PlatformProvider } from '../../src/texts/providers';

declare global {
  interface Window {
    galleryLog: string[];
  }
}
window.galleryLog = [];
const log = (entry: string) => window.galleryLog.push(entry);

function CommandTip({ id }: { id: string }) {
  const [mode, setMode] = useCommandMode();
  return (
    <div data-command-tip={id} data-mode={mode}>
      <CommandModeControl mode={mode} onChange={setMode} />
    </div>
  );
}

function Gallery() {
  const [segment, setSegment] = useState<'a' | 'b' | 'c'>('a');
  const [secondTip, setSecondTip] = useState(false);
  return (
    <div style={{ padding: 24, display: 'flex', flexDirection: 'column', gap: 14, maxWidth: 640 }}>
      <PageHeader title="Components" sub="Every shared piece of the hub" />
      <Card onClick={() => log('card')}>
        <span data-card="">A card that acts</span>
      </Card>
      <div style={{ display: 'flex', gap: 8, flexWrap: 'wrap' }}>
        {(['dark', 'accent', 'soft', 'ghost'] as const).map((variant) => (
          <HubButton key={variant} variant={variant} onClick={() => log(variant)}>
            {variant}
          </HubButton>
        ))}
        <HubButton variant="accent" size="sm" disabled>
          disabled
        </HubButton>
        <HubButton variant="ghost" size="sm" disabled>
          ghost disabled
        </HubButton>
      </div>
      <div data-confirm="">
        <ConfirmButton confirmLabel="Erase it" onConfirm={() => log('confirmed')}>
          Erase
        </ConfirmButton>
      </div>
      <SegmentedControl
        options={[
          { value: 'a', label: 'First' },
          { value: 'b', label: 'Second' },
          { value: 'c', label: 'Third' },
        ]}
        value={segment}
        onChange={setSegment}
        fullWidth
      />
      <CollapsibleTip tone="tip" title="Say it to Kovi" storageKey="gallery-tip" icon="mic">
        <div data-tip-body="">
          <QuotedText text="Try “Kovi, new task buy milk” or “Kovi, open tasks”." />
        </div>
        <CommandTip id="first" />
      </CollapsibleTip>
      <CollapsibleTip tone="caution" title="Careful" storageKey="gallery-caution">
        Caution body
      </CollapsibleTip>
      <CollapsibleTip tone="success" title="Done" storageKey="gallery-success">
        Success body
      </CollapsibleTip>
      <HubButton variant="ghost" size="sm" onClick={() => setSecondTip(true)}>
        second tip
      </HubButton>
      {secondTip && <CommandTip id="second" />}
      <div style={{ display: 'flex', gap: 10 }}>
        <div style={{ flex: 1 }}>
          <Callout tone="success" title="Works">
            Says what went right.
          </Callout>
        </div>
        <div style={{ flex: 1 }}>
          <Callout tone="caution" title="Watch out">
            Says what to mind.
          </Callout>
        </div>
      </div>
      <div style={{ display: 'flex', gap: 14, alignItems: 'center', color: themeVars.textBody }}>
        <StatusDot ok /> ok <StatusDot ok={false} /> not ok
      </div>
      {(['asr_base', 'asr_small', 'cleanup_half'] as const).map((kind) => (
        <div key={kind} data-row-box={kind} style={{ width: 360 }}>
          <ModelDownloadRow kind={kind} />
        </div>
      ))}
      <div data-row-box="override" style={{ width: 360 }}>
        <ModelDownloadRow kind="asr_base" onDownload={() => log('override')} />
      </div>
    </div>
  );
}

appendHubGlobalRules();
applyBackgroundMode(new URLSearchParams(location.search).get('mode') ?? 'dark');
applyAccent('magenta');
createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <LanguageProvider texts={HUB_TEXTS}>
      <PlatformProvider>
        <div style={{ minHeight: '100vh', background: themeVars.pageBg, fontFamily: tokenFonts.apple, color: themeVars.textBody }}>
          <Gallery />
        </div>
      </PlatformProvider>
    </LanguageProvider>
  </StrictMode>,
);
