// The settings page: one card per preference. Every control writes the whole record through the hub's
// change operation; start at login, the permissions, the two clear rows and the restart rows act
// through commands of their own.
import { useEffect, useRef, useState, type KeyboardEvent } from 'react';

import {
  clearCloudHistory,
  clearHistory,
  getAutostartEnabled,
  platform as askPlatform,
  requestAccessibility,
  requestMicrophone,
  restartApp,
  setAutostartEnabled,
  setSettingsConfirmed,
} from '../../bridge/commands';
import type { Hotkey, HistoryRetention, Platform, RecordingRetention, Settings } from '../../bridge/types';
import { tokenColors } from '../../design/tokens';
import {
  asrModelKind,
  cleanupChoiceOf,
  commitTrimmedText,
  hotkeyChoices,
  restartNotes,
  shownAccent,
  shownBackground,
  shownHotkey,
  withCleanupChoice,
  type CleanupChoice,
} from '../../shared/settings_choices';
import { useTexts } from '../../texts/providers';
import { ConfirmButton } from '../components/confirm_button';
import { HubButton } from '../components/hub_button';
import { ModelDownloadRow } from '../components/model_download_row';
import { PageHeader } from '../components/page_header';
import { SegmentedControl } from '../components/segmented_control';
import type { PageContext } from '../page_context';
import { themeVars } from '../theme';
import {
  AccentSwatches,
  DataRow,
  FieldLabel,
  Note,
  PermissionRow,
  Rule,
  SettingsCard,
  SideRow,
  ThemeSwatches,
} from './settings_pieces';

type SettingsTexts = ReturnType<typeof useTexts>['settings'];

// How long a clear row reads "Cleared ✓" before its label returns.
const CLEARED_MARK_MS = 2_000;
// How long after a permission request its status is read again.
const MICROPHONE_RECHECK_MS = 1_000;
const ACCESSIBILITY_RECHECK_MS = 800;

type OnOff = 'on' | 'off';

const onOff = (value: boolean): OnOff => (value ? 'on' : 'off');

function hotkeyLabel(hotkey: Hotkey, texts: SettingsTexts): string {
  switch (hotkey) {
    case 'fn':
      return texts.hotkeyFn;
    case 'left_shift':
      return texts.hotkeyLeftShift;
    case 'right_shift':
      return texts.hotkeyRightShift;
    case 'left_control':
      return texts.hotkeyLeftControl;
  }
}

function historyRetentionOptions(texts: SettingsTexts) {
  return [
    { value: 'thirty_days', label: texts.retentionThirtyDays },
    { value: 'three_months', label: texts.retentionThreeMonths },
    { value: 'one_year', label: texts.retentionOneYear },
    { value: 'indefinite', label: texts.retentionIndefinite },
  ] as const satisfies readonly { value: HistoryRetention; label: string }[];
}

function recordingRetentionOptions(texts: SettingsTexts) {
  return [
    { value: 'three_hours', label: texts.retentionThreeHours },
    { value: 'one_day', label: texts.retentionOneDay },
    { value: 'one_week', label: texts.retentionOneWeek },
    { value: 'indefinite', label: texts.retentionIndefinite },
  ] as const satisfies readonly { value: RecordingRetention; label: string }[];
}

// Asked once while the page is shown; strict mode's second run of the effect reuses the request.
function usePageAnswer<T>(ask: () => Promise<T>): T | null {
  const [answer, setAnswer] = useState<T | null>(null);
  const request = useRef<Promise<T> | null>(null);
  useEffect(() => {
    let live = true;
    request.current ??= ask();
    void request.current.then((value) => {
      if (live) setAnswer(value);
    });
    return () => {
      live = false;
    };
    // One question for the life of the page.
  }, []);
  return answer;
}

// Timers that end with the page.
function usePageTimers(): (run: () => void, ms: number) => void {
  const timers = useRef(new Set<ReturnType<typeof setTimeout>>());
  useEffect(() => {
    const pending = timers.current;
    return () => {
      for (const timer of pending) clearTimeout(timer);
      pending.clear();
    };
  }, []);
  return (run, ms) => {
    const timer = setTimeout(() => {
      timers.current.delete(timer);
      run();
    }, ms);
    timers.current.add(timer);
  };
}

export function SettingsPage({ settings, onChange, status, refresh, launchSettings }: PageContext) {
  const texts = useTexts().settings;
  const askedPlatform = usePageAnswer<Platform>(askPlatform);
  // Until the answer, the other platforms' variants show.
  const platform: Platform = askedPlatform ?? 'macos';
  const windows = platform === 'windows';
  const later = usePageTimers();

  const change = (fields: Partial<Settings>) => onChange({ ...settings, ...fields });

  // --- Open at login: the system's flag, not a setting; shown once known, never read back. ---
  const autostartAnswer = usePageAnswer(getAutostartEnabled);
  const [autostartChosen, setAutostart] = useState<boolean | null>(null);
  const autostart = autostartChosen ?? autostartAnswer;

  const hotkey = shownHotkey(settings.hotkey, platform);
  const restart = restartNotes(launchSettings, settings, platform);
  const sticky = windows && (hotkey === 'left_shift' || hotkey === 'right_shift');
  const cleanup = cleanupChoiceOf(settings);

  return (
    <div data-page="settings" style={{ maxWidth: 720 }}>
      <PageHeader title={texts.pageTitle} />
      <div style={{ display: 'flex', flexDirection: 'column', gap: 14 }}>
        <SettingsCard title={texts.profileTitle} sub={texts.profileSub}>
          <NameField stored={settings.display_name} placeholder={texts.namePlaceholder} onCommit={(name) => change({ display_name: name })} />
        </SettingsCard>

        <SettingsCard title={texts.appearanceTitle} sub={texts.appearanceSub}>
          <FieldLabel>{texts.accentColor}</FieldLabel>
          <AccentSwatches selected={shownAccent(settings.accent_color)} onSelect={(name) => change({ accent_color: name })} />
          <Rule />
          <FieldLabel>{texts.theme}</FieldLabel>
          <ThemeSwatches
            selected={shownBackground(settings.background_mode)}
            labels={{ dark: texts.dark, light: texts.light }}
            onSelect={(mode) => change({ background_mode: mode })}
          />
        </SettingsCard>

        <SettingsCard title={texts.positionTitle} sub={texts.positionSub}>
          <div>
            <SegmentedControl
              options={[
                { value: 'bottom_right', label: texts.bottomRight },
                { value: 'top_right', label: texts.topRight },
              ]}
              value={settings.overlay_corner}
              onChange={(corner) => change({ overlay_corner: corner })}
            />
          </div>
        </SettingsCard>

        <SettingsCard title={texts.languageTitle} sub={texts.languageSub}>
          <div>
            <SegmentedControl
              options={[
                { value: 'spanish', label: texts.languageSpanish },
                { value: 'english', label: texts.languageEnglish },
              ]}
              value={settings.language}
              onChange={(language) => change({ language })}
            />
          </div>
          <Note>{texts.languageBilingualNote}</Note>
          {restart.language && <RestartRow row="language" note={texts.languageRestartNote} settings={settings} />}
        </SettingsCard>

        <SettingsCard title={texts.hotkeyTitle} sub={texts.hotkeySub}>
          <div>
            <SegmentedControl<Hotkey>
              options={hotkeyChoices(platform).map((value) => ({ value, label: hotkeyLabel(value, texts) }))}
              value={hotkey}
              onChange={(next) => change({ hotkey: next })}
            />
          </div>
          {sticky && <Note>{texts.hotkeyStickyKeysHintWindows}</Note>}
          {restart.hotkey && <RestartRow row="hotkey" note={texts.hotkeyRestartNote} settings={settings} />}
        </SettingsCard>

        <SettingsCard title={texts.transcriptionTitle} sub={texts.transcriptionSub}>
          <div>
            <SegmentedControl<string>
              options={[
                { value: 'base', label: texts.tierFast },
                { value: 'small', label: texts.tierOptimal },
              ]}
              value={settings.asr_model}
              onChange={(model) => change({ asr_model: model as Settings['asr_model'] })}
            />
          </div>
          {settings.asr_model === 'base' && <Note>{texts.tierFastAsrHint}</Note>}
          {settings.asr_model === 'small' && <Note>{texts.tierOptimalAsrHint}</Note>}
          <ModelDownloadRow kind={asrModelKind(settings.asr_model)} />
        </SettingsCard>

        <SettingsCard title={texts.cleanupTitle} sub={texts.cleanupSub}>
          <div>
            <SegmentedControl<CleanupChoice>
              options={[
                { value: 'none', label: texts.tierFast },
                { value: 'half', label: texts.tierOptimal },
              ]}
              value={cleanup}
              onChange={(choice) => onChange(withCleanupChoice(settings, choice))}
            />
          </div>
          <Note>{cleanup === 'half' ? texts.tierOptimalCleanupHint : texts.tierFastCleanupHint}</Note>
          {settings.cleanup_mode === 'local' && <ModelDownloadRow kind="cleanup_half" />}
        </SettingsCard>

        <SettingsCard title={texts.openAtLoginTitle} sub={texts.openAtLoginSub}>
          {autostart !== null && (
            <div data-autostart="">
              <OnOffControl
                value={autostart}
                texts={texts}
                onChange={(enabled) => {
                  setAutostart(enabled);
                  void setAutostartEnabled(enabled);
                }}
              />
            </div>
          )}
        </SettingsCard>

        <SettingsCard title={texts.permissionsTitle} sub={windows ? texts.permissionsSubWindows : texts.permissionsSub}>
          {!windows && (
            <PermissionRow
              icon="shield"
              label={texts.accessibility}
              description={texts.accessibilityDesc}
              granted={status.accessibility}
              grantedLabel={texts.granted}
              grantLabel={texts.grant}
              onGrant={() => {
                void requestAccessibility();
                later(refresh, ACCESSIBILITY_RECHECK_MS);
              }}
            />
          )}
          <PermissionRow
            icon="mic"
            label={texts.microphone}
            description={texts.microphoneDesc}
            granted={status.microphone}
            grantedLabel={texts.granted}
            grantLabel={texts.grant}
            onGrant={() => {
              void requestMicrophone();
              later(refresh, MICROPHONE_RECHECK_MS);
            }}
          />
        </SettingsCard>

        <SettingsCard title={texts.crashReportingTitle} sub={texts.crashReportingSub}>
          <div>
            <OnOffControl value={settings.crash_reporting_enabled} texts={texts} onChange={(on) => change({ crash_reporting_enabled: on })} />
          </div>
        </SettingsCard>

        <SettingsCard title={texts.usageInsightsTitle} sub={texts.usageInsightsSub}>
          <div>
            <OnOffControl value={settings.usage_insights_enabled} texts={texts} onChange={(on) => change({ usage_insights_enabled: on })} />
          </div>
        </SettingsCard>

        <SettingsCard title={texts.dataTitle}>
          <DataRow title={texts.historyRetentionTitle} sub={texts.historyRetentionSub}>
            <SegmentedControl
              options={historyRetentionOptions(texts)}
              value={settings.history_retention}
              onChange={(retention) => change({ history_retention: retention })}
            />
          </DataRow>
          <Rule />
          <ClearRow
            title={texts.historyTitle}
            description={texts.historyDesc}
            label={texts.clearHistory}
            texts={texts}
            clear={clearHistory}
            later={later}
          />
          <Rule />
          <DataRow title={texts.cloudHistoryRetentionTitle} sub={texts.cloudHistoryRetentionSub}>
            <SegmentedControl
              options={historyRetentionOptions(texts)}
              value={settings.cloud_history_retention}
              onChange={(retention) => change({ cloud_history_retention: retention })}
            />
          </DataRow>
          <Rule />
          <ClearRow
            title={texts.cloudHistoryTitle}
            description={texts.cloudHistoryDesc}
            label={texts.clearCloudHistory}
            texts={texts}
            clear={clearCloudHistory}
            later={later}
          />
          <Rule />
          <DataRow title={texts.recordingRetentionTitle} sub={texts.recordingRetentionSub}>
            <SegmentedControl
              options={recordingRetentionOptions(texts)}
              value={settings.recording_retention}
              onChange={(retention) => change({ recording_retention: retention })}
            />
          </DataRow>
          <Rule />
          <DataRow title={texts.recordingTranscriptionTitle} sub={texts.recordingTranscriptionSub}>
            <OnOffControl
              value={settings.recording_transcription_enabled}
              texts={texts}
              onChange={(on) => change({ recording_transcription_enabled: on })}
            />
          </DataRow>
        </SettingsCard>
      </div>
    </div>
  );
}

function OnOffControl({ value, texts, onChange }: { value: boolean; texts: SettingsTexts; onChange: (on: boolean) => void }) {
  return (
    <SegmentedControl<OnOff>
      options={[
        { value: 'on', label: texts.on },
        { value: 'off', label: texts.off },
      ]}
      value={onOff(value)}
      onChange={(next) => onChange(next === 'on')}
    />
  );
}

// The name's draft starts from the record when the page is shown and keeps what it holds when the
// record changes elsewhere. Leaving the field commits it trimmed; Escape gives up the draft.
function NameField({ stored, placeholder, onCommit }: { stored: string; placeholder: string; onCommit: (name: string) => void }) {
  const [draft, setDraft] = useState(stored);
  const abandoning = useRef(false);

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter') {
      event.currentTarget.blur();
    } else if (event.key === 'Escape') {
      abandoning.current = true;
      setDraft(stored);
      event.currentTarget.blur();
    }
  };

  return (
    <input
      type="text"
      value={draft}
      placeholder={placeholder}
      aria-label={placeholder}
      onChange={(event) => setDraft(event.target.value)}
      onKeyDown={onKeyDown}
      onBlur={(event) => {
        if (abandoning.current) {
          abandoning.current = false;
          return;
        }
        const commit = commitTrimmedText(event.currentTarget.value, stored);
        setDraft(commit.text);
        if (commit.changed) onCommit(commit.text);
      }}
      style={{
        width: '100%',
        maxWidth: 280,
        padding: '8px 12px',
        borderRadius: 10,
        border: `1px solid ${themeVars.borderStrong}`,
        background: themeVars.raised,
        color: themeVars.textStrong,
        fontFamily: 'inherit',
        fontSize: 13.5,
        outline: 'none',
      }}
    />
  );
}

// "Restart Now" beside its note: saves the record the page shows, and restarts only when the core
// kept it, so the new process starts with the new language or key.
function RestartRow({ row, note, settings }: { row: 'language' | 'hotkey'; note: string; settings: Settings }) {
  const texts = useTexts().settings;
  const [busy, setBusy] = useState(false);
  const [blocked, setBlocked] = useState(false);
  const live = useRef(true);
  useEffect(() => {
    live.current = true;
    return () => {
      live.current = false;
    };
  }, []);

  const press = async () => {
    setBusy(true);
    setBlocked(false);
    const saved = await setSettingsConfirmed(settings);
    if (!live.current) return;
    if (!saved) {
      setBusy(false);
      setBlocked(true);
      return;
    }
    try {
      // The new process takes its language from the saved settings.
      await restartApp(null);
    } catch {
      if (live.current) setBusy(false);
    }
  };

  return (
    <div data-restart-row={row} style={{ display: 'flex', flexDirection: 'column', gap: 8 }}>
      <div style={{ display: 'flex', alignItems: 'center', gap: 12 }}>
        <div style={{ flex: 1, fontSize: 12.5, fontWeight: 600, color: themeVars.cautionDeep }}>{note}</div>
        <HubButton variant="accent" size="sm" disabled={busy} onClick={() => void press()}>
          {busy ? texts.restarting : texts.restartNuvra}
        </HubButton>
      </div>
      {blocked && <Note color={tokenColors.error}>{texts.restartBlockedBySettingsSave}</Note>}
    </div>
  );
}

// A two-step clear; after it the button reads "Cleared ✓" for a moment, whatever the core answered.
function ClearRow({
  title,
  description,
  label,
  texts,
  clear,
  later,
}: {
  title: string;
  description: string;
  label: string;
  texts: SettingsTexts;
  clear: () => Promise<void>;
  later: (run: () => void, ms: number) => void;
}) {
  const [cleared, setCleared] = useState(false);
  // A second clear within the mark's time keeps it for the full time again.
  const generation = useRef(0);
  return (
    <SideRow title={title} sub={description}>
      <ConfirmButton
        confirmLabel={texts.clearIt}
        onConfirm={() => {
          void clear();
          generation.current += 1;
          const mine = generation.current;
          setCleared(true);
          later(() => {
            if (generation.current === mine) setCleared(false);
          }, CLEARED_MARK_MS);
        }}
      >
        {cleared ? texts.clearedCheck : label}
      </ConfirmButton>
    </SideRow>
  );
}
