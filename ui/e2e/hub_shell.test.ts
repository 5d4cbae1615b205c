// The hub's shell, onboarding and status banners in a real browser against the stand-in bridge.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';

import { DEFAULT_SETTINGS } from '../src/bridge/fallbacks';
import type { Settings } from '../src/bridge/types';
import { ENTERED_SETTINGS, healthyAnswers, modelStatus, openHub, pageText, type HubOptions } from './support/hub';
import { usePageSession } from './support/session';
import { callsNamed, callsUntil, emitFromStandIn, scriptStandIn, takeStandInCalls } from './support/stand_in';

const session = usePageSession();

// Opens a hub, runs the test on it and closes it whatever happens.
async function withHub(options: HubOptions, test: (page: Page) => Promise<void>): Promise<void> {
  const { context, page } = await openHub(session.browser, session.server, options);
  try {
    await test(page);
  } finally {
    await context.close();
  }
}

const answering = (overrides: Record<string, unknown> = {}): HubOptions => ({ script: { answers: healthyAnswers(overrides) } });

const heading = (page: Page) => page.locator('h1').first().textContent();
const activeEntries = (page: Page) => page.locator('nav [aria-current="page"]').evaluateAll((nodes) => nodes.map((n) => n.getAttribute('data-page')));

describe('shell and navigation', () => {
  it('starts on Home, switches pages from the sidebar and drops the previous page', async () => {
    await withHub(answering(), async (page) => {
      await page.waitForSelector('[data-home-page]');
      expect(await heading(page)).toBe('Welcome Back');
      expect(await activeEntries(page)).toEqual(['home']);
      // A mark on the shown page's element: a page that survived a switch would still carry it.
      await page.locator('h1').evaluate((node) => ((node as unknown as { kept?: boolean }).kept = true));
      await page.click('nav [data-page="tasks"]');
      expect(await heading(page)).toBe('Tasks');
      expect(await page.locator('h1').count()).toBe(1);
      await page.click('nav [data-page="home"]');
      expect(await heading(page)).toBe('Welcome Back');
      expect(await page.locator('h1').evaluate((node) => (node as unknown as { kept?: boolean }).kept ?? false)).toBe(false);
      expect(await page.locator('nav button').evaluateAll((nodes) => nodes.map((n) => n.textContent))).toEqual([
        'Home', 'Tasks', 'Reminders', 'Notes', 'Documents', 'Recordings', 'Insights',
        'Dictionary', 'Snippets', 'Mail & WhatsApp', 'Kovi Cloud', 'Settings', 'Commands',
      ]);
    });
  });

  // The bold label of the selected entry is wider than its regular one: the longest labels must still
  // take one line either way, or selecting them moves every entry below.
  it.each(['english', 'spanish'] as const)('keeps every sidebar entry in place when Mail is selected, in %s', async (language) => {
    await withHub(answering({ get_language: language }), async (page) => {
      await page.waitForSelector('[data-home-page]');
      const boxes = () =>
        page.locator('nav button').evaluateAll((nodes) => nodes.map((node) => {
          const box = node.getBoundingClientRect();
          return { page: node.getAttribute('data-page'), top: box.top, height: box.height };
        }));
      const before = await boxes();
      await page.click('nav [data-page="mail"]');
      await page.waitForSelector('nav [data-page="mail"][aria-current="page"]');
      expect(await boxes()).toEqual(before);
      const heights = new Set(before.map((entry) => entry.height));
      expect([...heights], 'every entry one line high').toHaveLength(1);
    });
  });

  it('opens every page at its top, whatever the page before was scrolled to', async () => {
    await withHub(answering(), async (page) => {
      await page.click('nav [data-page="commands"]');
      await expect.poll(() => heading(page)).toBe('Commands');
      const scrolled = await page.evaluate(() => {
        const area = document.querySelector('[data-hub-content]')!.parentElement!;
        area.scrollTop = 400;
        return area.scrollTop;
      });
      expect(scrolled).toBeGreaterThan(0);
      await page.click('nav [data-page="reminders"]');
      await expect.poll(() => heading(page)).toBe('Reminders');
      expect(await page.evaluate(() => document.querySelector('[data-hub-content]')!.parentElement!.scrollTop)).toBe(0);
    });
  });

  it('starts up once: time zone, settings with their accent and theme, status, the four events', async () => {
    await withHub(answering({ get_settings: { ...ENTERED_SETTINGS, accent_color: 'teal', background_mode: 'light' } }), async (page) => {
      await page.waitForSelector('nav');
      await expect.poll(async () => callsNamed(await page.evaluate(() => window.__standIn.calls), 'get_status').length).toBeGreaterThan(0);
      const calls = await takeStandInCalls(page);
      expect(callsNamed(calls, 'set_tz_offset')).toHaveLength(1);
      expect(callsNamed(calls, 'get_settings')).toHaveLength(1);
      expect(callsNamed(calls, 'set_settings')).toHaveLength(0);
      const root = await page.evaluate(() => {
        const style = document.documentElement.style;
        return [style.getPropertyValue('--nuvra-accent'), style.getPropertyValue('--nuvra-page-bg')];
      });
      expect(root).toEqual(['#5EE6C4', '#FFFFFF']);
      for (const event of ['open-history', 'open-page', 'open-template', 'settings-changed']) {
        expect(await page.evaluate((name) => window.__standIn.listenerCount(name), `kovi://hub/${event}`)).toBe(1);
      }
    });
  });

  it('follows the core: open-page, open-history, open-template and settings-changed', async () => {
    await withHub(answering(), async (page) => {
      await page.waitForSelector('nav');
      await emitFromStandIn(page, 'kovi://hub/open-page', { page: 'reminders' });
      await expect.poll(() => heading(page)).toBe('Reminders');
      await emitFromStandIn(page, 'kovi://hub/open-history', { tag: 'work', query: null });
      await expect.poll(() => heading(page)).toBe('Welcome Back');
      await emitFromStandIn(page, 'kovi://hub/open-template', { template_id: 4 });
      await expect.poll(() => heading(page)).toBe('Documents');

      // A page the hub does not have: the banners alone, no entry active.
      await scriptStandIn(page, { answers: healthyAnswers({ get_status: { accessibility: true, microphone: false } }) });
      await emitFromStandIn(page, 'kovi://hub/open-page', { page: 'nowhere' });
      await expect.poll(() => page.locator('h1').count()).toBe(0);
      expect(await activeEntries(page)).toEqual([]);
      await page.evaluate(() => window.dispatchEvent(new Event('focus')));
      await page.waitForSelector('[data-banner="permission"]');

      await scriptStandIn(page, { answers: healthyAnswers({ get_settings: { ...ENTERED_SETTINGS, accent_color: 'coral' } }) });
      await emitFromStandIn(page, 'kovi://hub/settings-changed');
      await expect.poll(() => page.evaluate(() => document.documentElement.style.getPropertyValue('--nuvra-accent'))).toBe('#FF8B66');
    });
  });

  it('forwards Escape to the bar on Windows only', async () => {
    for (const [platform, sent] of [['windows', 1], ['macos', 0]] as const) {
      await withHub(answering({ platform }), async (page) => {
        await page.waitForSelector('nav');
        await page.waitForTimeout(100);
        await takeStandInCalls(page);
        await page.keyboard.press('Escape');
        await page.keyboard.press('a');
        await page.waitForTimeout(100);
        expect(callsNamed(await takeStandInCalls(page), 'hub_escape'), platform).toHaveLength(sent);
      });
    }
  });

  it('opens the hub at once when the language was chosen on this machine before, and saves both flags', async () => {
    await withHub({ ...answering({ get_settings: DEFAULT_SETTINGS }), localStorage: { 'nuvra-onboarding-language-chosen': '1' } }, async (page) => {
      await page.waitForSelector('nav');
      const saved = callsNamed(await takeStandInCalls(page), 'set_settings');
      expect(saved.map((call) => call.args.settings)).toEqual([
        { ...DEFAULT_SETTINGS, language_chosen: true, onboarding_completed: true },
      ]);
    });
  });
});

describe('onboarding', () => {
  const fresh = (language: 'english' | 'spanish', overrides: Record<string, unknown> = {}): HubOptions =>
    answering({
      get_language: language,
      get_settings: { ...DEFAULT_SETTINGS, language },
      get_download_status: [
        modelStatus('asr_base', { exists: false }),
        modelStatus('asr_small', { exists: false }),
        modelStatus('cleanup_half', { exists: false }),
      ],
      ...overrides,
    });

  const choicesDisabled = (page: Page) =>
    page.locator('[data-onboarding-step="language"] button').evaluateAll((nodes) => nodes.map((n) => (n as HTMLButtonElement).disabled));

  it('confirming the language in use sets the flag without a restart and starts the downloads', async () => {
    await withHub(fresh('english'), async (page) => {
      await page.waitForSelector('[data-onboarding-step="language"]');
      expect(await page.locator('[data-language="english"]').getAttribute('aria-pressed')).toBe('true');
      await takeStandInCalls(page);
      await page.click('text=Confirm');
      await page.waitForSelector('[data-onboarding-step="welcome"]');
      await expect.poll(async () => callsNamed(await page.evaluate(() => window.__standIn.calls), 'start_onboarding_downloads').length).toBe(1);
      const calls = await takeStandInCalls(page);
      expect(callsNamed(calls, 'restart_app')).toHaveLength(0);
      expect(callsNamed(calls, 'set_settings').map((call) => (call.args.settings as Settings).language_chosen)).toEqual([true]);
      expect(await page.textContent('[data-enter]')).toBe('Downloading models…');
      expect(await page.locator('[data-enter]').isDisabled()).toBe(true);
    });
  });

  it('confirming the language a failed save restarted into saves that language, without a restart', async () => {
    // The interface speaks English by override while the settings still hold Spanish.
    await withHub(fresh('english', { get_settings: { ...DEFAULT_SETTINGS, language: 'spanish' } }), async (page) => {
      await page.waitForSelector('[data-onboarding-step="language"]');
      expect(await page.locator('[data-language="english"]').getAttribute('aria-pressed')).toBe('true');
      await takeStandInCalls(page);
      await page.click('text=Confirm');
      await page.waitForSelector('[data-onboarding-step="welcome"]');
      const calls = await takeStandInCalls(page);
      expect(callsNamed(calls, 'restart_app')).toHaveLength(0);
      expect(callsNamed(calls, 'set_settings').map((call) => call.args.settings)).toEqual([
        { ...DEFAULT_SETTINGS, language: 'english', language_chosen: true },
      ]);
    });
  });

  it('another language saves it and restarts without an override, with the step locked meanwhile', async () => {
    await withHub(fresh('english'), async (page) => {
      await page.waitForSelector('[data-onboarding-step="language"]');
      await page.click('[data-language="spanish"]');
      expect(await page.textContent('h1')).toBe('Elige tu idioma');
      await takeStandInCalls(page);
      await page.click('text=Confirmar');
      await page.waitForSelector('text=Restarting… / Reiniciando…');
      const calls = (await takeStandInCalls(page)).filter((call) => call.name === 'set_settings' || call.name === 'restart_app');
      expect(calls).toEqual([
        { name: 'set_settings', args: { settings: { ...DEFAULT_SETTINGS, language: 'spanish', language_chosen: true } } },
        { name: 'restart_app', args: { languageOverride: null } },
      ]);
      expect(await choicesDisabled(page)).toEqual([true, true, true]);
      expect(callsNamed(await takeStandInCalls(page), 'start_onboarding_downloads')).toHaveLength(0);
    });
  });

  it('a failed save restarts with the language as override; a failed restart unlocks the step', async () => {
    await withHub(fresh('spanish'), async (page) => {
      await page.waitForSelector('[data-onboarding-step="language"]');
      await scriptStandIn(page, {
        answers: healthyAnswers({ get_language: 'spanish', get_settings: DEFAULT_SETTINGS }),
        rejections: { set_settings: 'disk full', restart_app: 'no restart' },
      });
      await page.click('[data-language="english"]');
      await takeStandInCalls(page);
      await page.click('text=Confirm');
      await expect.poll(async () => callsNamed(await page.evaluate(() => window.__standIn.calls), 'restart_app').length).toBe(1);
      expect(callsNamed(await takeStandInCalls(page), 'restart_app')[0]!.args).toEqual({ languageOverride: 'english' });
      await expect.poll(() => choicesDisabled(page)).toEqual([false, false, false]);
      expect(await page.locator('text=Restarting… / Reiniciando…').count()).toBe(0);
    });
  });

  it('shows the downloads as they progress and lets the user in once both models are on disk', async () => {
    await withHub(fresh('english', { get_settings: { ...DEFAULT_SETTINGS, language: 'english', language_chosen: true } }), async (page) => {
      await page.waitForSelector('[data-onboarding-step="welcome"]');
      expect(await page.textContent('[data-onboarding-step="welcome"]')).toContain('Step 2 of 2');
      await emitFromStandIn(page, 'kovi://hub/download-progress', modelStatus('asr_small', { exists: false, downloading: true, total_bytes: 466_000_000 }));
      await emitFromStandIn(page, 'kovi://hub/download-progress', modelStatus('cleanup_half', { exists: false, error: 'timed out' }));
      await page.waitForSelector('[data-model-row="asr_small"] >> text=Queued…');
      await page.waitForSelector('[data-model-row="cleanup_half"] >> text=Download failed');
      // The onboarding's rows have no buttons.
      expect(await page.locator('[data-onboarding-models] button').count()).toBe(0);

      await emitFromStandIn(page, 'kovi://hub/download-progress',
        modelStatus('asr_small', { exists: false, downloading: true, bytes_downloaded: 233_000_000, total_bytes: 466_000_000 }));
      await page.waitForSelector('[data-model-row="asr_small"] >> text=233MB / 466MB');
      expect(await page.getAttribute('[data-model-row="asr_small"] [role="progressbar"]', 'aria-valuenow')).toBe('50');

      // The core may ask for a page meanwhile: the hub opens on it once the user enters.
      await emitFromStandIn(page, 'kovi://hub/open-page', { page: 'tasks' });
      await emitFromStandIn(page, 'kovi://hub/download-progress', modelStatus('asr_small'));
      // A damaged file on disk does not hold the user back; the hub's banner offers the re-download.
      await emitFromStandIn(page, 'kovi://hub/download-progress', modelStatus('cleanup_half', { corrupted: true }));
      await page.waitForSelector('[data-enter]:not([disabled])');
      expect(await page.textContent('[data-enter]')).toBe('Enter Nuvra →');
      expect(await page.locator('[data-onboarding-models]').count()).toBe(0);

      await scriptStandIn(page, {
        answers: healthyAnswers({
          get_settings: { ...DEFAULT_SETTINGS, language: 'english', language_chosen: true },
          get_download_status: [modelStatus('asr_base'), modelStatus('asr_small'), modelStatus('cleanup_half', { corrupted: true })],
        }),
      });
      await takeStandInCalls(page);
      await page.click('[data-enter]');
      await page.waitForSelector('nav');
      await page.waitForSelector('[data-banner="model-corrupted"] >> text=Cleanup model corrupted');
      expect(await heading(page)).toBe('Tasks');
      await expect.poll(async () => callsNamed(await page.evaluate(() => window.__standIn.calls), 'set_settings').length).toBe(1);
      const saved = callsNamed(await takeStandInCalls(page), 'set_settings')[0]!.args.settings as Settings;
      expect(saved.onboarding_completed).toBe(true);
    });
  });

  it('asks for both permissions away from Windows before the models', async () => {
    await withHub(
      fresh('english', {
        platform: 'macos',
        get_settings: { ...DEFAULT_SETTINGS, language: 'english', language_chosen: true },
        get_status: { accessibility: false, microphone: false },
      }),
      async (page) => {
        await page.waitForSelector('[data-onboarding-step="welcome"]');
        expect(await page.textContent('[data-enter]')).toBe('Grant Accessibility + Microphone to continue');
        expect(await page.locator('[data-onboarding-models]').count()).toBe(0);
        expect(await page.textContent('[data-onboarding-step="welcome"]')).toContain('Step 2 of 3');
        await scriptStandIn(page, { answers: healthyAnswers({ platform: 'macos', get_download_status: [] }) });
        await page.waitForSelector('text=Step 3 of 3');
        // No status for either model yet: the box shows, with nothing in it, and the door stays shut.
        await page.waitForSelector('[data-onboarding-models]');
        expect(await page.textContent('[data-enter]')).toBe('Downloading models…');
      },
    );
  });

  it('in a window too short for the step, scrolls to its top instead of cutting it off', async () => {
    await withHub(
      {
        ...fresh('spanish', {
          platform: 'macos',
          get_settings: { ...DEFAULT_SETTINGS, language: 'spanish', language_chosen: true },
          get_status: { accessibility: true, microphone: true },
          get_download_status: [modelStatus('asr_small', { exists: false, downloading: true, bytes_downloaded: 5, total_bytes: 10 }), modelStatus('cleanup_half', { exists: false, error: 'x' })],
        }),
        viewport: { width: 700, height: 420 },
      },
      async (page) => {
        await page.waitForSelector('[data-onboarding-models]');
        // Scrolled as far up as it goes, the step indicator is in view, not above the window.
        const top = await page.locator('[data-steps]').evaluate((node) => {
          let scroller = node.parentElement;
          while (scroller && getComputedStyle(scroller).overflowY !== 'auto') scroller = scroller.parentElement;
          scroller!.scrollTop = 0;
          return node.getBoundingClientRect().top;
        });
        expect(top).toBeGreaterThanOrEqual(0);
        expect(await page.locator('[data-enter]').evaluate((node) => {
          node.scrollIntoView();
          return node.getBoundingClientRect().bottom <= window.innerHeight;
        })).toBe(true);
      },
    );
  });
});

describe('status banners', () => {
  it('asks for the microphone, and sees it come back on focus', async () => {
    await withHub(answering({ get_status: { accessibility: true, microphone: false } }), async (page) => {
      await page.waitForSelector('[data-banner="permission"] >> text=Permission turned off');
      await takeStandInCalls(page);
      await page.click('text=Grant Microphone');
      expect(callsNamed(await callsUntil(page, 'request_microphone'), 'request_microphone')).toHaveLength(1);
      await scriptStandIn(page, { answers: healthyAnswers() });
      await page.evaluate(() => window.dispatchEvent(new Event('focus')));
      await page.waitForSelector('[data-banner="permission"]', { state: 'detached' });
    });
  });

  it('offers the missing clean-up model alone, then sums the progress of both downloads', async () => {
    const download = [modelStatus('asr_base'), modelStatus('asr_small'), modelStatus('cleanup_half', { exists: false, total_bytes: 3_000_000_000 })];
    await withHub(answering({ get_download_status: download }), async (page) => {
      await page.waitForSelector('[data-banner="model-missing"] >> text=Cleanup model missing');
      await takeStandInCalls(page);
      await page.click('[data-banner="model-missing"] button:has-text("Download")');
      expect(callsNamed(await callsUntil(page, 'download_model'), 'download_model').map((call) => call.args)).toEqual([{ kind: 'cleanup_half' }]);

      await emitFromStandIn(page, 'kovi://hub/download-progress',
        modelStatus('cleanup_half', { exists: false, downloading: true, bytes_downloaded: 1_000_000_000, total_bytes: 3_000_000_000 }));
      await emitFromStandIn(page, 'kovi://hub/download-progress',
        modelStatus('asr_small', { downloading: true, bytes_downloaded: 500_000_000, total_bytes: 1_000_000_000 }));
      await page.waitForSelector('[data-banner="model-missing"] >> text=1.5GB / 4.0GB');
      expect(await page.locator('[data-banner="model-missing"] button').count()).toBe(0);
      expect(await page.getAttribute('[data-banner="model-missing"] [role="progressbar"]', 'aria-valuenow')).toBe('38');
      // The speech model is still there while it is downloaded again: the banner stays a caution.
      expect(await page.textContent('[data-banner="model-missing"]')).toContain('Cleanup model missing');
    });
  });

  it('re-downloads corrupted models, speech model first', async () => {
    const corrupted = [modelStatus('asr_base'), modelStatus('asr_small', { corrupted: true }), modelStatus('cleanup_half', { corrupted: true })];
    await withHub(answering({ get_download_status: corrupted }), async (page) => {
      await page.waitForSelector('[data-banner="model-corrupted"] >> text=Models corrupted');
      await takeStandInCalls(page);
      await page.click('[data-banner="model-corrupted"] button:has-text("Redownload")');
      expect(callsNamed(await callsUntil(page, 'force_redownload_model', 2), 'force_redownload_model').map((call) => call.args.kind)).toEqual(['asr_small', 'cleanup_half']);
    });
  });

  it('shows the Bluetooth banner while the core says so', async () => {
    await withHub(answering({ is_bluetooth_mic: true }), async (page) => {
      await page.waitForSelector('[data-banner="bluetooth"]');
      await takeStandInCalls(page);
      await page.click('text=Open Sound Settings');
      expect(callsNamed(await callsUntil(page, 'open_sound_settings'), 'open_sound_settings')).toHaveLength(1);
    });
  });

  it('a keychain issue hides every other storage issue', async () => {
    const issues = [
      { store: 'notes', reason: 'decrypt failed', locked: true },
      { store: 'keychain', reason: 'encryption key missing (existing data may depend on it)', locked: true },
    ];
    await withHub(answering({ get_storage_issues: issues }), async (page) => {
      await page.waitForSelector('[data-banner="storage-keychain"]');
      expect(await page.textContent('[data-banner="storage-keychain"]')).toContain('appears to be missing');
      expect(await page.locator('[data-banner="storage"]').count()).toBe(0);
      expect(await pageText(page)).not.toContain('Notes, ');
    });
  });

  it('names the places, resets a locked store with two steps, and keeps the restart notice', async () => {
    const issues = [
      { store: 'document/a.pdf', reason: 'unreadable', locked: false },
      { store: 'templates', reason: 'decrypt failed', locked: true },
      { store: 'settings', reason: 'decrypt failed', locked: true },
      { store: 'tasks', reason: 'write failed: permission denied', locked: false },
      { store: 'tasks', reason: 'write failed: storage full', locked: false },
      { store: 'mystery', reason: 'odd', locked: true },
    ];
    await withHub(answering({ get_storage_issues: issues }), async (page) => {
      const banner = page.locator('[data-banner="storage"]');
      await banner.waitFor();
      const text = await banner.textContent();
      expect(text).toContain('Nuvra found a problem accessing data in Documents, Settings, and Tasks.');
      expect(text).toContain('removing it from its own page will fix that one');
      // One retry row for the two failures of the tasks store, with the advice of the later one.
      expect(text).toContain('your disk is full');
      expect(text).not.toContain('permission to save');
      expect(await banner.locator('button:has-text("Try Again")').count()).toBe(1);
      expect(await banner.locator('button', { hasText: 'Reset' }).count()).toBe(2);

      await scriptStandIn(page, { answers: healthyAnswers(), rejections: { reset_storage_issue: 'still locked' } });
      const settingsRow = banner.locator('[data-storage-row="reset:settings"]');
      expect(await settingsRow.textContent()).toMatch(/^Resetting also clears your preferences.*Settings/);
      await settingsRow.getByRole('button', { name: 'Reset', exact: true }).click();
      await settingsRow.getByRole('button', { name: 'Erase and reset' }).click();
      await banner.locator("text=Couldn't reset. Try again.").waitFor();

      await scriptStandIn(page, { answers: healthyAnswers() });
      await takeStandInCalls(page);
      await settingsRow.getByRole('button', { name: 'Reset', exact: true }).click();
      await settingsRow.getByRole('button', { name: 'Erase and reset' }).click();
      await page.waitForSelector('[data-banner="storage-restart"] >> text=Settings reset. Restart Nuvra to finish.');
      await page.waitForSelector('[data-banner="storage"]', { state: 'detached' });
      const calls = await takeStandInCalls(page);
      expect(callsNamed(calls, 'reset_storage_issue').map((call) => call.args)).toEqual([{ store: 'settings' }]);
      expect(callsNamed(calls, 'get_storage_issues').length).toBeGreaterThan(0);

      await page.click('[data-banner="storage-restart"] >> text=Restart Now');
      expect(callsNamed(await callsUntil(page, 'restart_app'), 'restart_app').map((call) => call.args)).toEqual([{ languageOverride: null }]);
    });
  });

  it('one restart under way shows on every restart button of the storage banner', async () => {
    await withHub(answering({ get_storage_issues: [{ store: 'settings', reason: 'decrypt failed', locked: true }] }), async (page) => {
      const row = page.locator('[data-storage-row="reset:settings"]');
      await row.waitFor();
      // After the reset the data key turns out to be the trouble: the notice and the keychain box both
      // offer the restart.
      await scriptStandIn(page, {
        answers: healthyAnswers({ get_storage_issues: [{ store: 'keychain', reason: 'stored key is malformed', locked: true }] }),
      });
      await row.getByRole('button', { name: 'Reset', exact: true }).click();
      await row.getByRole('button', { name: 'Erase and reset' }).click();
      await page.waitForSelector('[data-banner="storage-keychain"]');
      await page.click('[data-banner="storage-restart"] >> text=Restart Now');
      for (const banner of ['storage-restart', 'storage-keychain']) {
        const button = page.locator(`[data-banner="${banner}"] button`).first();
        await expect.poll(() => button.textContent(), { message: banner }).toBe('Restarting…');
        expect(await button.isDisabled(), banner).toBe(true);
      }
    });
  });

  it('retries a write failure and shows when it failed again', async () => {
    const issues = [{ store: 'snippets', reason: 'write failed: read-only filesystem', locked: false }];
    await withHub({ script: { answers: healthyAnswers({ get_storage_issues: issues }), rejections: { retry_storage_issue: 'read-only' } } }, async (page) => {
      await page.waitForSelector("text=Nuvra's storage location is currently read-only");
      await page.click('button:has-text("Try Again")');
      await page.waitForSelector("text=Still couldn't save. Try again.");
      expect(await page.locator('button:has-text("Try Again")').isEnabled()).toBe(true);
    });
  });

  it('resets everything from the keychain box, and reports a failure', async () => {
    const issues = [{ store: 'keychain', reason: 'stored key is malformed', locked: true }];
    await withHub({ script: { answers: healthyAnswers({ get_storage_issues: issues }), rejections: { reset_all_local_data: 'busy' } } }, async (page) => {
      await page.click('text=Reset Nuvra Data…');
      const dialog = page.locator('[role="dialog"]');
      await dialog.waitFor();
      await page.keyboard.press('Escape');
      await dialog.waitFor({ state: 'detached' });

      await page.click('text=Reset Nuvra Data…');
      await dialog.locator('text=Reset Everything').click();
      await dialog.locator("text=Couldn't reset. Try again.").waitFor();

      await scriptStandIn(page, { answers: healthyAnswers({ get_storage_issues: issues }) });
      await takeStandInCalls(page);
      await dialog.locator('text=Reset Everything').click();
      await expect.poll(async () => (await page.evaluate(() => window.__standIn.calls)).map((call) => call.name).filter((name) => name !== 'get_status' && name !== 'is_bluetooth_mic'))
        .toEqual(['reset_all_local_data', 'restart_app']);
      // While the reset runs the dialog cannot be closed.
      await page.mouse.click(5, 5);
      expect(await dialog.count()).toBe(1);
    });
  });
});

describe('both languages', () => {
  const everything = (language: 'english' | 'spanish') =>
    answering({
      get_language: language,
      get_status: { accessibility: false, microphone: false },
      platform: 'macos',
      is_bluetooth_mic: true,
      get_download_status: [
        modelStatus('asr_base'),
        modelStatus('asr_small', { exists: false }),
        modelStatus('cleanup_half', { corrupted: true }),
      ],
      get_storage_issues: [
        { store: 'notes', reason: 'decrypt failed', locked: true },
        { store: 'recording/a.wav', reason: 'unreadable', locked: false },
        { store: 'settings', reason: 'decrypt failed', locked: true },
        { store: 'contacts', reason: 'write failed: storage full', locked: false },
      ],
    });

  // A missing key shows as "undefined" (or as the key's own name).
  const missingKey = /undefined|null|\[object|storageIssue|Banner|modelMissing|onboarding\.\w/;

  it.each(['english', 'spanish'] as const)('shows no missing text in %s', async (language) => {
    await withHub(everything(language), async (page) => {
      await page.waitForSelector('[data-banner="storage"]');
      await page.waitForSelector('[data-banner="bluetooth"]');
      expect((await pageText(page)).match(missingKey)).toBeNull();
      if (language === 'spanish') expect(await pageText(page)).toContain('Notas, Grabaciones, Configuración y Correo y WhatsApp');
    });
    await withHub(
      answering({
        get_language: language,
        get_settings: { ...DEFAULT_SETTINGS, language },
        get_download_status: [modelStatus('asr_small', { exists: false, downloading: true, bytes_downloaded: 5, total_bytes: 10 }), modelStatus('cleanup_half', { exists: false, error: 'x' })],
      }),
      async (page) => {
        await page.waitForSelector('[data-onboarding-step="language"]');
        expect(await pageText(page)).not.toMatch(missingKey);
        await page.click('[data-onboarding-step="language"] button[data-language="' + language + '"]');
        await page.click('[data-onboarding-step="language"] button:not([data-language])');
        await page.waitForSelector('[data-model-row="cleanup_half"]');
        expect(await pageText(page)).not.toMatch(missingKey);
      },
    );
  });
});
