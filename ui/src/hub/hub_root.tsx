import { useCallback, useEffect, useLayoutEffect, useRef, useState, type CSSProperties } from 'react';

import { getSettings, getStatus, hubEscape, setSettings as sendSettings, setTzOffset } from '../bridge/commands';
import { holdSubscriptions, onOpenHistory, onOpenPage, onOpenTemplate, onSettingsChanged } from '../bridge/events';
import { isInShell } from '../bridge/invoke';
import type { PermissionStatus, Settings } from '../bridge/types';
import { DEFAULT_SETTINGS } from '../bridge/fallbacks';
import { applyAccent } from '../design/accents';
import { tokenFonts } from '../design/tokens';
import type { LaunchValues } from '../shared/settings_choices';
import { usePlatform } from '../texts/providers';
import { Banners } from './banners/banners';
import { ONBOARDING_LANGUAGE_CHOSEN_KEY, readLocalEntry } from './components/local_memory';
import { DRAG_REGION } from './drag_region';
import { Onboarding } from './onboarding/onboarding';
import type { PageContext, RequestedHistory, RequestedTemplate } from './page_context';
import { PageView } from './page_view';
import { START_PAGE } from './pages';
import { Sidebar } from './sidebar';
import { applyBackgroundMode, themeVars } from './theme';

const NO_PERMISSIONS: PermissionStatus = { accessibility: false, microphone: false };

function applyLook(settings: Settings): void {
  applyAccent(settings.accent_color);
  applyBackgroundMode(settings.background_mode);
}

interface Launch {
  settings: Settings;
  launchValues: LaunchValues;
  needsOnboarding: boolean;
}

// The first settings of the page. A machine that already picked its language under the older marker
// completes the onboarding here and saves both flags.
async function launch(): Promise<Launch> {
  void setTzOffset();
  let settings = await getSettings();
  const inShell = isInShell();
  if (inShell && !settings.onboarding_completed && readLocalEntry(ONBOARDING_LANGUAGE_CHOSEN_KEY) === '1') {
    settings = { ...settings, language_chosen: true, onboarding_completed: true };
    void sendSettings(settings);
  }
  return {
    settings,
    launchValues: { language: settings.language, hotkey: settings.hotkey },
    needsOnboarding: inShell && !settings.onboarding_completed,
  };
}

export function HubRoot() {
  const platform = usePlatform();
  const [page, setPage] = useState<string>(START_PAGE);
  // Every page opens at its top: the content area scrolls as one, and would otherwise keep the offset
  // of the page before.
  const content = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => {
    content.current?.scrollTo({ top: 0 });
  }, [page]);
  const [settings, setSettingsState] = useState<Settings>(DEFAULT_SETTINGS);
  const [launchValues, setLaunchValues] = useState<LaunchValues>({
    language: DEFAULT_SETTINGS.language,
    hotkey: DEFAULT_SETTINGS.hotkey,
  });
  const [needsOnboarding, setNeedsOnboarding] = useState<boolean | undefined>(undefined);
  const [entered, setEntered] = useState(false);
  const [status, setStatus] = useState<PermissionStatus>(NO_PERMISSIONS);
  const [requestedHistory, setRequestedHistory] = useState<RequestedHistory | null>(null);
  const [requestedTemplate, setRequestedTemplate] = useState<RequestedTemplate | null>(null);

  // Kept across strict mode's second mount, so start-up runs once per page load.
  const started = useRef<Promise<Launch> | null>(null);
  const live = useRef(true);

  const refresh = useCallback(() => {
    void getStatus().then((answer) => {
      if (live.current) setStatus(answer);
    });
  }, []);

  const reloadSettings = useCallback(() => {
    void getSettings().then((answer) => {
      if (!live.current) return;
      setSettingsState(answer);
      applyLook(answer);
    });
  }, []);

  useEffect(() => {
    live.current = true;
    started.current ??= launch();
    void started.current.then((first) => {
      if (!live.current) return;
      setSettingsState(first.settings);
      applyLook(first.settings);
      setLaunchValues(first.launchValues);
      setNeedsOnboarding(first.needsOnboarding);
    });
    refresh();
    window.addEventListener('focus', refresh);
    const release = holdSubscriptions([
      onOpenHistory((tag, query) => {
        setPage('home');
        setRequestedHistory({ tag, query });
      }),
      onOpenPage((next) => setPage(next)),
      onOpenTemplate((templateId) => {
        setPage('documents');
        setRequestedTemplate({ templateId });
      }),
      onSettingsChanged(reloadSettings),
    ]);
    return () => {
      live.current = false;
      window.removeEventListener('focus', refresh);
      release();
    };
  }, [refresh, reloadSettings]);

  // Escape anywhere in the hub also closes the innermost card of the bar. Heard while capturing, so a
  // pop-over that stops the key from bubbling still lets it through.
  useEffect(() => {
    if (platform !== 'windows') return;
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === 'Escape') void hubEscape();
    };
    window.addEventListener('keydown', onKeyDown, true);
    return () => window.removeEventListener('keydown', onKeyDown, true);
  }, [platform]);

  const onChange = useCallback((next: Settings) => {
    setSettingsState(next);
    applyLook(next);
    void sendSettings(next);
  }, []);

  const enter = useCallback(() => {
    setEntered(true);
    void getSettings().then((answer) => {
      const done = { ...answer, onboarding_completed: true };
      if (live.current) {
        setSettingsState(done);
        applyLook(done);
      }
      void sendSettings(done);
    });
  }, []);

  const shell: CSSProperties = { height: '100%', background: themeVars.pageBg, fontFamily: tokenFonts.apple, color: themeVars.textBody };

  if (needsOnboarding === undefined) return <div style={shell} />;
  if (needsOnboarding && !entered) {
    return (
      <div style={shell}>
        <Onboarding settings={settings} status={status} refresh={refresh} onEnter={enter} />
      </div>
    );
  }

  const context: PageContext = {
    settings,
    onChange,
    status,
    refresh,
    launchSettings: launchValues,
    requestedHistory,
    requestedTemplate,
    onOpenTasks: () => setPage('tasks'),
    onOpenCommands: () => setPage('commands'),
    onOpenCloud: () => setPage('cloud'),
  };
  return (
    <div style={{ ...shell, display: 'flex' }}>
      <Sidebar page={page} onSelect={setPage} />
      <main style={{ flex: 1, minWidth: 0, display: 'flex', flexDirection: 'column' }}>
        <div {...DRAG_REGION} style={{ height: 36, flexShrink: 0 }} />
        <div ref={content} style={{ flex: 1, overflowY: 'auto' }}>
          <div data-hub-content="" style={{ maxWidth: 1600, margin: '0 auto', padding: '0 44px 36px' }}>
            <Banners />
            <PageView page={page} context={context} />
          </div>
        </div>
      </main>
    </div>
  );
}
