import { useCallback, useEffect, useRef } from 'react';

import type { CloudProvider, Settings } from '../../bridge/types';
import { tokenColors } from '../../design/tokens';
import { usePlatform, useTexts } from '../../texts/providers';
import { CloudHistoryList } from '../cloud_history/cloud_history_list';
import { PageHeader } from '../components/page_header';
import { QuotedText } from '../components/quoted_text';
import type { PageContext } from '../page_context';
import { themeVars } from '../theme';
import { CLOUD_PROVIDERS, storedModelKind } from './cloud_models';
import { CollapsibleSection } from './collapsible_section';
import { ProviderSetup } from './provider_setup';
import { RULE_STYLE, providerLabel } from './provider_texts';

// A typed model id is saved once typing has stopped this long.
export const MODEL_SAVE_DELAY_MS = 500;

export function CloudPage({ settings, onChange }: Pick<PageContext, 'settings' | 'onChange'>) {
  const texts = useTexts().cloud;
  const platform = usePlatform();

  // The newest record: a change made a moment ago is built on, even before the root has drawn it.
  const latest = useRef(settings);
  const shown = useRef(settings);
  if (shown.current !== settings) {
    shown.current = settings;
    latest.current = settings;
  }
  const commit = useCallback(
    (fields: Partial<Settings>) => {
      const next = { ...latest.current, ...fields };
      latest.current = next;
      onChange(next);
    },
    [onChange],
  );

  // A typed model id waiting to be saved.
  const pendingModel = useRef<string | null>(null);
  const pendingTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const flushModel = useCallback(() => {
    clearTimeout(pendingTimer.current);
    const value = pendingModel.current;
    pendingModel.current = null;
    if (value !== null && value !== latest.current.cloud_model) commit({ cloud_model: value });
  }, [commit]);
  const typeModel = useCallback(
    (value: string) => {
      pendingModel.current = value;
      clearTimeout(pendingTimer.current);
      pendingTimer.current = setTimeout(flushModel, MODEL_SAVE_DELAY_MS);
    },
    [flushModel],
  );
  const chooseModel = useCallback(
    (value: string) => {
      clearTimeout(pendingTimer.current);
      pendingModel.current = null;
      if (value !== latest.current.cloud_model) commit({ cloud_model: value });
    },
    [commit],
  );
  // Leaving the page saves what was typed last.
  useEffect(() => flushModel, [flushModel]);

  const provider = settings.cloud_provider;
  const chooseProvider = (next: CloudProvider) => {
    if (next === latest.current.cloud_provider) return;
    // What was typed for the old provider is saved first, so the switch is judged on it.
    flushModel();
    const model = latest.current.cloud_model;
    commit({ cloud_provider: next, cloud_model: storedModelKind(next, model) === 'foreign' ? '' : model });
  };

  // A model listed only for another provider does not carry over: the provider starts on its default.
  // Judged at every switch (above, in the same record) and when the page is shown.
  useEffect(() => {
    if (storedModelKind(provider, latest.current.cloud_model) === 'foreign') commit({ cloud_model: '' });
  }, [provider, commit]);

  const examples = [texts.useExample1, texts.useExample2, texts.useExample3, texts.useExample4];
  return (
    <div style={{ maxWidth: 1100 }}>
      <PageHeader title={texts.pageTitle} />
      <Hero />
      <CollapsibleSection storageKey="cloud-how-to-use" title={texts.useHeading} icon="commands">
        <div style={{ fontSize: 13.5, color: themeVars.textBody, marginBottom: 14 }}>{texts.useHeadingIntro}</div>
        <div style={{ display: 'grid', gridTemplateColumns: 'repeat(2, minmax(0, 1fr))', gap: 10 }}>
          {examples.map((example) => (
            <div key={example} style={{ background: themeVars.track, borderRadius: 10, padding: '10px 12px', fontSize: 13 }}>
              <QuotedText text={example} />
            </div>
          ))}
        </div>
        <hr style={RULE_STYLE} />
        <div style={{ fontSize: 14, fontWeight: 700, color: themeVars.textStrong, marginBottom: 6 }}>{texts.useAnywhereHeading}</div>
        <div style={{ fontSize: 13.5, color: themeVars.textBody }}>
          {platform === 'windows' ? texts.useAnywhereBodyWindows : texts.useAnywhereBodyMac}
        </div>
        <div style={{ fontSize: 12.5, color: themeVars.textMuted, marginTop: 8 }}>
          <strong>{texts.noteLabel}</strong> {texts.useAnywhereNote}
        </div>
      </CollapsibleSection>
      <CollapsibleSection storageKey="cloud-optional" title={texts.optionalEyebrow} icon="info">
        <div style={{ fontSize: 13.5, color: themeVars.textBody }}>{texts.optionalBody}</div>
      </CollapsibleSection>
      <CollapsibleSection storageKey="cloud-privacy" title={texts.privacyEyebrow} icon="shield">
        <div style={{ display: 'flex', flexDirection: 'column', gap: 8, fontSize: 13.5, color: themeVars.textBody }}>
          <div>{texts.privacyIntro}</div>
          <div>{texts.privacyKeyHandling}</div>
          <SubHeading>{texts.privacyGeminiHeading}</SubHeading>
          <div>{texts.privacyGeminiBody}</div>
          <div>{texts.privacyGeminiCaveat}</div>
          <SubHeading>{texts.privacyPaidHeading}</SubHeading>
          <div>{texts.privacyPaidBody}</div>
          <div>{texts.privacyPaidCost}</div>
          <div style={{ fontSize: 12, color: themeVars.textMuted }}>{texts.privacyPaidEstimate}</div>
        </div>
      </CollapsibleSection>
      <div role="radiogroup" style={{ display: 'grid', gridTemplateColumns: 'repeat(3, minmax(0, 1fr))', gap: 12, marginBottom: 18 }}>
        {CLOUD_PROVIDERS.map((look) => {
          const selected = look.value === provider;
          return (
            <button
              key={look.value}
              type="button"
              role="radio"
              aria-checked={selected}
              data-provider={look.value}
              onClick={() => chooseProvider(look.value)}
              style={{
                display: 'flex',
                flexWrap: 'wrap',
                alignItems: 'center',
                gap: 8,
                padding: '13px 14px',
                borderRadius: 12,
                boxSizing: 'border-box',
                border: selected ? `1.5px solid ${themeVars.accent}` : `1.5px solid ${themeVars.border}`,
                background: selected ? themeVars.accentSoft : themeVars.cardBgSubtle,
                color: themeVars.textStrong,
                fontFamily: 'inherit',
                fontSize: 14,
                fontWeight: 600,
                cursor: 'pointer',
                textAlign: 'left',
              }}
            >
              <span aria-hidden="true" style={{ width: 9, height: 9, borderRadius: '50%', background: look.color, flexShrink: 0 }} />
              <span style={{ flex: 1 }}>{providerLabel(look.value, texts)}</span>
              {look.free && (
                <span
                  style={{
                    flexShrink: 0,
                    padding: '2px 7px',
                    borderRadius: 6,
                    fontSize: 11,
                    fontWeight: 700,
                    background: themeVars.successSoft,
                    color: themeVars.successDeep,
                  }}
                >
                  {texts.cloudModelFree}
                </span>
              )}
            </button>
          );
        })}
      </div>
      <CollapsibleSection storageKey="cloud-setup" title={texts.setupHeading} icon="settings">
        <ProviderSetup
          key={provider}
          provider={provider}
          storedModel={settings.cloud_model}
          onChooseModel={chooseModel}
          onTypeModel={typeModel}
          onSaveTypedModel={flushModel}
        />
      </CollapsibleSection>
      <CloudHistoryList />
    </div>
  );
}

function SubHeading({ children }: { children: string }) {
  return <div style={{ marginTop: 8, fontSize: 13.5, fontWeight: 700, color: themeVars.textStrong }}>{children}</div>;
}

// The banners keep their dark colours in both themes, so their text is fixed light.
function Hero() {
  const texts = useTexts().cloud;
  return (
    <div
      data-cloud-hero=""
      style={{
        position: 'relative',
        overflow: 'hidden',
        borderRadius: 18,
        padding: '26px 28px',
        marginBottom: 22,
        background: `linear-gradient(135deg, ${themeVars.bannerFrom}, ${themeVars.bannerVia}, ${themeVars.bannerTo})`,
      }}
    >
      <div
        aria-hidden="true"
        style={{
          position: 'absolute',
          top: -90,
          right: -70,
          width: 260,
          height: 260,
          borderRadius: '50%',
          background: `radial-gradient(circle, ${themeVars.accentGlow}, transparent 70%)`,
          opacity: 0.55,
          pointerEvents: 'none',
        }}
      />
      <div style={{ position: 'relative' }}>
        <div style={{ fontSize: 12, fontWeight: 600, letterSpacing: 0.4, color: tokenColors.slate300 }}>{texts.heroTag}</div>
        <div style={{ marginTop: 8, fontSize: 24, fontWeight: 700, lineHeight: 1.2, color: tokenColors.slate050 }}>{texts.heroTitleLead}</div>
        <div style={{ fontSize: 24, fontWeight: 700, lineHeight: 1.2, color: themeVars.accentBright }}>{texts.heroTitleAccent}</div>
        <div style={{ marginTop: 10, maxWidth: 620, fontSize: 13.5, color: tokenColors.slate300 }}>{texts.heroSub}</div>
      </div>
    </div>
  );
}
