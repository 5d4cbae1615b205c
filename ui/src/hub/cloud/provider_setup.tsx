import { useEffect, useRef, useState, type ReactNode } from 'react';

import {
  cloudDefaultModel,
  cloudKeyStatus,
  deleteCloudKey,
  openCloudProviderAccountPage,
  openCloudProviderDocs,
  openCloudProviderKeyPage,
  setCloudKey,
} from '../../bridge/commands';
import type { CloudKeyStatus, CloudProvider } from '../../bridge/types';
import { useTexts } from '../../texts/providers';
import type { Texts } from '../../texts/texts';
import { HubButton } from '../components/hub_button';
import { StatusDot } from '../components/status_dot';
import { themeVars } from '../theme';
import { ConnectionTest } from './connection_test';
import { ModelPicker } from './model_picker';
import { ProviderInfo } from './provider_info';
import { LINK_STYLE, RULE_STYLE, modelSub, providerNote, providerTarget } from './provider_texts';

export interface ProviderSetupProps {
  provider: CloudProvider;
  storedModel: string;
  onChooseModel: (value: string) => void;
  onTypeModel: (value: string) => void;
  // Saves a model id still being typed.
  onSaveTypedModel: () => void;
}

// The setup of one provider: its note, the steps until a key is stored, the key, the connection test,
// the model and what the provider allows. The page draws a new one for each provider, so every
// answer of the previous provider's requests finds it gone and is dropped.
export function ProviderSetup({ provider, storedModel, onChooseModel, onTypeModel, onSaveTypedModel }: ProviderSetupProps) {
  const texts = useTexts().cloud;
  const [status, setStatus] = useState<CloudKeyStatus | null>(null);
  const [defaultId, setDefaultId] = useState('');
  const [field, setField] = useState('');
  const [busy, setBusy] = useState(false);
  const busyNow = useRef(false);
  const live = useRef(true);

  useEffect(() => {
    live.current = true;
    void cloudKeyStatus(provider).then((answer) => {
      if (live.current) setStatus(answer);
    });
    void cloudDefaultModel(provider).then((answer) => {
      if (live.current) setDefaultId(typeof answer === 'string' ? answer : '');
    });
    return () => {
      live.current = false;
    };
  }, [provider]);

  const keyRequest = (request: () => Promise<CloudKeyStatus | null>) => {
    busyNow.current = true;
    setBusy(true);
    void request().then((answer) => {
      busyNow.current = false;
      if (!live.current) return;
      setBusy(false);
      if (answer) setStatus(answer);
    });
  };

  const save = () => {
    const key = field.trim();
    if (key === '' || busyNow.current) return;
    // The key leaves the field whatever the answer: it is never kept on the page.
    setField('');
    keyRequest(() => setCloudKey(provider, key));
  };

  const remove = () => {
    if (busyNow.current) return;
    keyRequest(() => deleteCloudKey(provider));
  };

  const hasKey = status?.has_key === true;
  return (
    <div data-provider-setup={provider}>
      <div style={{ fontSize: 13, color: themeVars.textMuted, marginBottom: 16 }}>{providerNote(provider, texts)}</div>
      {!hasKey && <SetupSteps provider={provider} texts={texts} />}
      <div style={{ display: 'flex', flexWrap: 'wrap', alignItems: 'center', gap: 8 }}>
        <input
          data-key-field=""
          type="password"
          value={field}
          autoComplete="off"
          spellCheck={false}
          placeholder={texts.cloudKeyPlaceholder}
          onChange={(event) => setField(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === 'Enter') save();
          }}
          style={{
            boxSizing: 'border-box',
            flex: '1 1 220px',
            maxWidth: 320,
            padding: '9px 12px',
            borderRadius: 10,
            border: `1px solid ${themeVars.borderStrong}`,
            background: themeVars.raised,
            color: themeVars.textBody,
            fontFamily: 'inherit',
            fontSize: 13.5,
          }}
        />
        <HubButton size="sm" disabled={busy || field.trim() === ''} onClick={save}>
          {texts.cloudKeySave}
        </HubButton>
        {hasKey && (
          <HubButton variant="ghost" size="sm" disabled={busy} onClick={remove}>
            {texts.cloudKeyRemove}
          </HubButton>
        )}
      </div>
      <div data-key-status={hasKey ? 'stored' : 'missing'} style={{ display: 'flex', alignItems: 'center', gap: 8, marginTop: 10, fontSize: 12.5 }}>
        <StatusDot ok={hasKey} />
        {hasKey ? (
          <span style={{ color: themeVars.ctaText }}>{texts.cloudKeyStored(status?.hint ?? '')}</span>
        ) : (
          <span style={{ color: themeVars.textMuted }}>{texts.cloudKeyMissing}</span>
        )}
      </div>
      <hr style={RULE_STYLE} />
      <div style={{ display: 'flex', flexWrap: 'wrap', gap: 28 }}>
        <div style={{ flex: '0 0 260px', maxWidth: 260 }}>
          <ConnectionTest provider={provider} beforeSend={onSaveTypedModel} />
        </div>
        <div style={{ flex: '1 1 280px', minWidth: 0 }}>
          <div style={{ fontSize: 14, fontWeight: 700, color: themeVars.textStrong, marginBottom: 4 }}>{texts.cloudModelTitle}</div>
          <div style={{ fontSize: 12.5, color: themeVars.textMuted, marginBottom: 12 }}>{modelSub(provider, texts)}</div>
          <ModelPicker provider={provider} stored={storedModel} defaultId={defaultId} onChoose={onChooseModel} onType={onTypeModel} />
        </div>
      </div>
      <hr style={RULE_STYLE} />
      <ProviderInfo provider={provider} />
    </div>
  );
}

interface Step {
  title: string;
  sub: ReactNode;
  links?: ReactNode;
}

function SetupSteps({ provider, texts }: { provider: CloudProvider; texts: Texts['cloud'] }) {
  const openLink = (open: (provider: CloudProvider) => Promise<void>) => (
    <button type="button" onClick={() => void open(provider)} style={LINK_STYLE}>
      {texts.setupOpenProviderLink(providerTarget(provider, texts))}
    </button>
  );
  const docsLink = (
    <button type="button" onClick={() => void openCloudProviderDocs(provider)} style={LINK_STYLE}>
      {texts.setupDocsLink}
    </button>
  );
  const keyLinks = (
    <>
      {openLink(openCloudProviderKeyPage)}
      {docsLink}
    </>
  );
  const billing = (pieces: readonly string[]) => (
    <>
      {pieces[0]}
      <strong>{pieces[1]}</strong>
      {pieces[2]}
    </>
  );
  const common: Step[] = [
    { title: texts.setupStep2Title, sub: texts.setupStep2Sub },
    { title: texts.setupStep3Title, sub: texts.setupStep3Sub },
  ];

  let steps: Step[];
  if (provider === 'gemini') {
    steps = [
      { title: texts.setupStepGeminiSignInTitle, sub: texts.setupStepGeminiSignInSub, links: openLink(openCloudProviderAccountPage) },
      { title: texts.setupStepGeminiKeyTitle, sub: texts.setupStepGeminiKeySub, links: keyLinks },
      ...common,
    ];
  } else if (provider === 'open_ai') {
    steps = [
      { title: texts.setupStepOpenAiAccountTitle, sub: texts.setupStepOpenAiAccountSub, links: openLink(openCloudProviderAccountPage) },
      { title: texts.setupStepOpenAiBillingTitle, sub: billing(texts.setupStepOpenAiBillingSub) },
      { title: texts.setupStepOpenAiKeyTitle, sub: texts.setupStepOpenAiKeySub, links: keyLinks },
      ...common,
    ];
  } else {
    steps = [
      { title: texts.setupStepAnthropicAccountTitle, sub: texts.setupStepAnthropicAccountSub, links: openLink(openCloudProviderAccountPage) },
      { title: texts.setupStepAnthropicBillingTitle, sub: billing(texts.setupStepAnthropicBillingSub) },
      { title: texts.setupStepAnthropicKeyTitle, sub: texts.setupStepAnthropicKeySub, links: keyLinks },
      ...common,
    ];
  }

  return (
    <ol data-setup-steps="" style={{ listStyle: 'none', margin: '0 0 18px', padding: 0 }}>
      {steps.map((step, index) => {
        const last = index === steps.length - 1;
        const circle =
          index === 0
            ? { background: themeVars.accent, color: themeVars.onAccent, border: `1.5px solid ${themeVars.accent}` }
            : index === 1
              ? { background: 'transparent', color: themeVars.ctaText, border: `1.5px solid ${themeVars.accent}` }
              : { background: themeVars.track, color: themeVars.textMuted, border: `1.5px solid ${themeVars.track}` };
        return (
          <li key={index} data-setup-step={index + 1} style={{ display: 'flex', gap: 12 }}>
            <div style={{ display: 'flex', flexDirection: 'column', alignItems: 'center' }}>
              <span
                style={{
                  ...circle,
                  boxSizing: 'border-box',
                  width: 26,
                  height: 26,
                  flexShrink: 0,
                  borderRadius: '50%',
                  display: 'flex',
                  alignItems: 'center',
                  justifyContent: 'center',
                  fontSize: 12,
                  fontWeight: 700,
                }}
              >
                {index + 1}
              </span>
              {!last && <span style={{ flex: 1, width: 1, minHeight: 10, background: themeVars.border }} />}
            </div>
            <div style={{ paddingBottom: last ? 0 : 14, paddingTop: 3, minWidth: 0 }}>
              <div style={{ fontSize: 13.5, fontWeight: 700, color: themeVars.textStrong }}>{step.title}</div>
              <div style={{ fontSize: 12.5, color: themeVars.textMuted, marginTop: 2 }}>{step.sub}</div>
              {step.links && <div style={{ display: 'flex', flexWrap: 'wrap', gap: 14, marginTop: 6, fontSize: 12.5 }}>{step.links}</div>}
            </div>
          </li>
        );
      })}
    </ol>
  );
}
