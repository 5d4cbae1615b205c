import { useEffect, useRef, useState, type CSSProperties, type ReactNode } from 'react';

import {
  requestAccessibility,
  requestMicrophone,
  restartApp,
  setSettings,
  setSettingsConfirmed,
  startOnboardingDownloads,
} from '../../bridge/commands';
import type { PermissionStatus, Settings } from '../../bridge/types';
import { Icon, type IconName } from '../../design/icons';
import { tokenColors } from '../../design/tokens';
import { useLanguage, usePlatform, useTexts } from '../../texts/providers';
import type { Language } from '../../texts/texts';
import { HubButton } from '../components/hub_button';
import { ModelDownloadRow } from '../components/model_download_row';
import { useModelStatus } from '../components/model_status';
import { themeVars } from '../theme';
import { LANGUAGE_CHOICES, LANGUAGE_STEP_TEXTS, RESTARTING_LINE } from './language_texts';
import { onboardingSteps } from './onboarding_state';

// The permissions are asked for again this often while the screen is shown, so a grant in the system
// settings shows within a moment.
export const ONBOARDING_STATUS_POLL_MS = 400;

export interface OnboardingProps {
  settings: Settings;
  status: PermissionStatus;
  refresh: () => void;
  onEnter: () => void;
}

export function Onboarding({ settings, status, refresh, onEnter }: OnboardingProps) {
  const uiLanguage = useLanguage();
  const platform = usePlatform();
  const [languageChosen, setLanguageChosen] = useState(settings.language_chosen);
  // Follows the interface language until the user picks one.
  const [picked, setPicked] = useState<Language | null>(null);
  const selection = picked ?? uiLanguage;
  const [restarting, setRestarting] = useState(false);
  const speech = useModelStatus('asr_small');
  const cleanup = useModelStatus('cleanup_half');
  const steps = onboardingSteps(platform, languageChosen, status, speech, cleanup);

  useEffect(() => {
    refresh();
    const timer = setInterval(refresh, ONBOARDING_STATUS_POLL_MS);
    return () => clearInterval(timer);
  }, [refresh]);

  // The downloads start once per screen, as soon as the language is settled.
  const downloadsStarted = useRef(false);
  useEffect(() => {
    if (!languageChosen || downloadsStarted.current) return;
    downloadsStarted.current = true;
    void startOnboardingDownloads();
  }, [languageChosen]);

  const confirm = () => {
    if (selection === uiLanguage) {
      setLanguageChosen(true);
      // The language goes along: after a restart whose save failed, the interface already speaks the
      // chosen language while the settings still hold the old one, and this saves it again.
      void setSettings({ ...settings, language: selection, language_chosen: true });
      return;
    }
    // Another language needs a new process. When the save fails the new process is told the
    // language directly, so the user at least sees it, and confirming there saves again.
    setRestarting(true);
    void (async () => {
      try {
        const saved = await setSettingsConfirmed({ ...settings, language: selection, language_chosen: true });
        await restartApp(saved ? null : selection);
      } catch {
        setRestarting(false);
      }
    })();
  };

  const languageInForce = languageChosen ? uiLanguage : selection;
  return (
    <div style={{ display: 'flex', height: '100%' }}>
      <BrandPanel tagline={LANGUAGE_STEP_TEXTS[languageInForce].tagline} />
      <div style={{ flex: 1, minWidth: 0, display: 'flex', overflowY: 'auto', padding: 24 }}>
        {/* Centred by auto margins, which give way when the step is taller than the window, so the
            column scrolls from its top instead of overflowing above it out of reach. */}
        <div style={{ width: 420, maxWidth: '100%', margin: 'auto' }}>
          <StepIndicator total={steps.total} current={steps.current} />
          {languageChosen ? (
            <WelcomeStep
              steps={steps}
              status={status}
              onEnter={onEnter}
            />
          ) : (
            <LanguageStep selection={selection} restarting={restarting} onPick={setPicked} onConfirm={confirm} />
          )}
        </div>
      </div>
    </div>
  );
}

function BrandPanel({ tagline }: { tagline: string }) {
  return (
    <div
      style={{
        width: 300,
        flexShrink: 0,
        display: 'flex',
        flexDirection: 'column',
        justifyContent: 'center',
        padding: 36,
        background: `radial-gradient(circle at 0 0, ${themeVars.accentSoft}, transparent 60%), ${themeVars.bannerFrom}`,
        borderRight: `1px solid ${themeVars.border}`,
      }}
    >
      <div
        style={{
          width: 46,
          height: 46,
          borderRadius: 12,
          background: themeVars.accent,
          color: themeVars.onAccent,
          display: 'flex',
          alignItems: 'center',
          justifyContent: 'center',
          marginBottom: 18,
        }}
      >
        <Icon name="mic" size={22} strokeWidth={2} />
      </div>
      <div style={{ fontSize: 32, fontWeight: 700, color: tokenColors.slate050 }}>Nuvra</div>
      <div style={{ marginTop: 8, fontSize: 14, color: tokenColors.slate300 }}>{tagline}</div>
    </div>
  );
}

function StepIndicator({ total, current }: { total: number; current: number }) {
  return (
    <div data-steps={`${current}/${total}`} style={{ display: 'flex', gap: 6, marginBottom: 20 }}>
      {Array.from({ length: total }, (_, index) => (
        <span
          key={index}
          style={{ width: 22, height: 3, borderRadius: 2, background: index < current ? themeVars.accent : themeVars.track }}
        />
      ))}
    </div>
  );
}

interface LanguageStepProps {
  selection: Language;
  restarting: boolean;
  onPick: (language: Language) => void;
  onConfirm: () => void;
}

function LanguageStep({ selection, restarting, onPick, onConfirm }: LanguageStepProps) {
  const texts = LANGUAGE_STEP_TEXTS[selection];
  return (
    <div data-onboarding-step="language">
      <h1 style={{ margin: 0, fontSize: 22, fontWeight: 700, color: themeVars.textStrong }}>{texts.heading}</h1>
      <p style={{ margin: '10px 0 20px', fontSize: 14, lineHeight: 1.45, color: themeVars.textMuted }}>{texts.detail}</p>
      <div style={{ display: 'flex', flexDirection: 'column', gap: 10, marginBottom: 16 }}>
        {LANGUAGE_CHOICES.map(({ language, name }) => {
          const selected = language === selection;
          return (
            <button
              key={language}
              type="button"
              data-language={language}
              aria-pressed={selected}
              disabled={restarting}
              onClick={() => onPick(language)}
              style={{
                width: '100%',
                padding: '13px 16px',
                borderRadius: 12,
                border: `1px solid ${themeVars.border}`,
                background: selected ? themeVars.raised : themeVars.cardBgSubtle,
                boxShadow: selected ? `0 0 0 2px ${themeVars.accent}` : 'none',
                color: themeVars.textStrong,
                fontFamily: 'inherit',
                fontSize: 14.5,
                fontWeight: selected ? 600 : 500,
                textAlign: 'left',
                cursor: restarting ? 'default' : 'pointer',
                opacity: restarting ? 0.6 : 1,
              }}
            >
              {name}
            </button>
          );
        })}
      </div>
      <HubButton variant="accent" disabled={restarting} onClick={onConfirm} style={{ width: '100%' }}>
        {texts.confirm}
      </HubButton>
      {restarting && (
        <div style={{ marginTop: 12, fontSize: 13, color: themeVars.textMuted, textAlign: 'center' }}>{RESTARTING_LINE}</div>
      )}
    </div>
  );
}

interface WelcomeStepProps {
  steps: ReturnType<typeof onboardingSteps>;
  status: PermissionStatus;
  onEnter: () => void;
}

function WelcomeStep({ steps, status, onEnter }: WelcomeStepProps) {
  const texts = useTexts().onboarding;
  const platform = usePlatform();
  const [hovered, setHovered] = useState(false);
  const windows = platform === 'windows';
  const label = steps.mayEnter ? texts.enterNuvra : steps.permissionsSettled ? texts.downloadingModels : texts.grantToContinue;
  const enterStyle: CSSProperties = {
    width: '100%',
    marginTop: 20,
    padding: '11px 16px',
    borderRadius: 10,
    border: 'none',
    fontFamily: 'inherit',
    fontSize: 14,
    fontWeight: 600,
    background: steps.mayEnter ? themeVars.accent : themeVars.textFaint,
    color: themeVars.onAccent,
    cursor: steps.mayEnter ? 'pointer' : 'default',
    opacity: steps.mayEnter && hovered ? 0.88 : 1,
  };
  return (
    <div data-onboarding-step="welcome">
      <div style={{ fontSize: 12, color: themeVars.textMuted, marginBottom: 6 }}>{texts.stepLabel(steps.current, steps.total)}</div>
      <h1 style={{ margin: 0, fontSize: 22, fontWeight: 700, color: themeVars.textStrong }}>{texts.welcomeTitle}</h1>

      {!windows && (
        <>
          <div style={{ margin: '20px 0 10px', fontSize: 13, fontWeight: 600, color: themeVars.textBody }}>{texts.grantInOrder}</div>
          <div style={{ display: 'flex', flexDirection: 'column', gap: 10 }}>
            <PermissionRow
              icon="lock"
              title={texts.accessibilityTitle}
              detail={texts.accessibilityDetail}
              granted={status.accessibility}
              locked={false}
              onGrant={() => void requestAccessibility()}
            />
            <PermissionRow
              icon="mic"
              title={texts.microphoneTitle}
              detail={texts.microphoneDetail}
              granted={status.microphone}
              locked={!status.accessibility}
              onGrant={() => void requestMicrophone()}
            />
          </div>
        </>
      )}

      {steps.permissionsSettled && !steps.modelsReady && (
        <div
          data-onboarding-models=""
          style={{ marginTop: 20, padding: 16, borderRadius: 12, background: themeVars.cardBgSubtle, boxShadow: themeVars.shadowSoft }}
        >
          <div style={{ fontSize: 13.5, fontWeight: 600, color: themeVars.textStrong, marginBottom: 12 }}>{texts.modelsTitle}</div>
          <div style={{ display: 'flex', flexDirection: 'column', gap: 12 }}>
            <ModelDownloadRow kind="asr_small" hideAction />
            <ModelDownloadRow kind="cleanup_half" hideAction />
          </div>
          <div style={{ marginTop: 12, fontSize: 12.5, lineHeight: 1.45, color: themeVars.textMuted }}>{texts.modelsDetail}</div>
        </div>
      )}

      <button
        type="button"
        data-enter=""
        disabled={!steps.mayEnter}
        onClick={onEnter}
        onMouseEnter={() => setHovered(true)}
        onMouseLeave={() => setHovered(false)}
        style={enterStyle}
      >
        {label}
      </button>
      {!windows && <div style={{ marginTop: 14, fontSize: 12, lineHeight: 1.45, color: themeVars.textFaint }}>{texts.greyHintNote}</div>}
    </div>
  );
}

interface PermissionRowProps {
  icon: IconName;
  title: ReactNode;
  detail: ReactNode;
  granted: boolean;
  // Waits for the permission before it.
  locked: boolean;
  onGrant: () => void;
}

function PermissionRow({ icon, title, detail, granted, locked, onGrant }: PermissionRowProps) {
  const texts = useTexts().onboarding;
  return (
    <div
      style={{
        display: 'flex',
        alignItems: 'center',
        gap: 12,
        padding: 12,
        borderRadius: 12,
        background: themeVars.cardBgSubtle,
        opacity: locked && !granted ? 0.5 : 1,
      }}
    >
      <div
        style={{
          width: 32,
          height: 32,
          borderRadius: 8,
          flexShrink: 0,
          display: 'flex',
          alignItems: 'center',
          justifyContent: 'center',
          background: granted ? themeVars.successSoft : themeVars.track,
          color: granted ? themeVars.successDeep : themeVars.textMuted,
        }}
      >
        <Icon name={granted ? 'check' : icon} size={16} />
      </div>
      <div style={{ flex: 1, minWidth: 0 }}>
        <div style={{ fontSize: 13.5, fontWeight: 600, color: themeVars.textStrong }}>
          {title} · {texts.required}
        </div>
        <div style={{ fontSize: 12.5, color: themeVars.textMuted, marginTop: 2 }}>{detail}</div>
      </div>
      {granted ? (
        <span style={{ fontSize: 12.5, color: themeVars.successDeep, fontWeight: 600 }}>{texts.granted}</span>
      ) : (
        <HubButton variant="dark" size="sm" disabled={locked} onClick={onGrant}>
          {texts.grant}
        </HubButton>
      )}
    </div>
  );
}
