// The settings page in a real browser against the stand-in bridge: the push-to-talk key and the restart
// rows, the name field, the tiers, the clear rows and both languages' texts.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';

import type { Settings } from '../src/bridge/types';
import { ENTERED_SETTINGS, healthyAnswers, modelStatus, openHub, pageText } from './support/hub';
import { enterHubOnCore, invokeCore } from './support/records_hub';
import { usePageSession, useSuiteTestHost } from './support/session';
import { callsNamed, callsUntil, takeStandInCalls, type StandInCall } from './support/stand_in';

const session = usePageSession();

interface Opening {
  settings?: Partial<Settings>;
  answers?: Record<string, unknown>;
  rejections?: Record<string, unknown>;
}

// Opens the hub on the settings page, runs the test and closes the hub whatever happens. The calls made
// while opening are taken, so the test sees only what its own steps send.
async function withSettings({ settings = {}, answers = {}, rejections = {} }: Opening, test: (page: Page) => Promise<void>) {
  const script = { answers: healthyAnswers({ get_settings: { ...ENTERED_SETTINGS, ...settings }, ...answers }), rejections };
  const { context, page } = await openHub(session.browser, session.server, { script });
  try {
    await page.click('nav [data-page="settings"]');
    await page.waitForSelector('[data-page="settings"] h1');
    await callsUntil(page, 'get_autostart_enabled');
    await test(page);
  } finally {
    await context.close();
  }
}

const saved = (calls: StandInCall[]) => calls.filter((call) => call.name === 'set_settings').map((call) => call.args.settings as Settings);

// The card whose title is `title`.
const card = (page: Page, title: string) => page.locator('[data-settings-card]').filter({ has: page.getByText(title, { exact: true }) });

const selected = (page: Page, title: string) =>
  card(page, title).locator('[role="radio"][aria-checked="true"]').allTextContents();

describe('push-to-talk key', () => {
  it('shows a stored "fn" as Left Ctrl on Windows, with no restart row while it is the launch key', async () => {
    await withSettings({ settings: { hotkey: 'fn' } }, async (page) => {
      expect(await card(page, 'Push-to-talk key').getByRole('radio').allTextContents()).toEqual(['Left Ctrl', 'Left Shift', 'Right Shift']);
      expect(await selected(page, 'Push-to-talk key')).toEqual(['Left Ctrl']);
      await card(page, 'Push-to-talk key').getByRole('radio', { name: 'Left Ctrl' }).click();
      const calls = await callsUntil(page, 'set_settings');
      expect(saved(calls).map((settings) => settings.hotkey)).toEqual(['left_control']);
      expect(await page.locator('[data-restart-row]').count()).toBe(0);
    });
  });

  it('shows the sticky-keys hint and the restart row for a shift key, and hides the row again at the launch key', async () => {
    await withSettings({ settings: { hotkey: 'left_control' } }, async (page) => {
      const keyCard = card(page, 'Push-to-talk key');
      await keyCard.getByRole('radio', { name: 'Left Shift' }).click();
      await expect.poll(() => keyCard.innerText()).toContain('Sticky Keys');
      expect(await page.locator('[data-restart-row="hotkey"]').innerText()).toContain('Restart Nuvra to apply this change.');
      await keyCard.getByRole('radio', { name: 'Left Ctrl' }).click();
      await expect.poll(() => page.locator('[data-restart-row]').count()).toBe(0);
      expect(await keyCard.innerText()).not.toContain('Sticky Keys');
      expect(saved(await callsUntil(page, 'set_settings', 2)).map((settings) => settings.hotkey)).toEqual(['left_shift', 'left_control']);
    });
  });

  it('offers Fn and the accessibility row until the platform says Windows', async () => {
    await withSettings({ answers: { platform: 'macos' } }, async (page) => {
      expect(await card(page, 'Push-to-talk key').getByRole('radio').allTextContents()).toEqual(['Fn', 'Left Shift', 'Right Shift']);
      expect(await page.locator('[data-permission-row]').count()).toBe(2);
    });
  });
});

describe('restart rows', () => {
  it('lists Spanish before English and restarts after a confirmed save, taking the language from the settings', async () => {
    await withSettings({ settings: { language: 'english' }, answers: { restart_app: null } }, async (page) => {
      const languageCard = card(page, 'Language');
      expect(await languageCard.getByRole('radio').allTextContents()).toEqual(['Spanish', 'English']);
      await languageCard.getByRole('radio', { name: 'Spanish' }).click();
      await callsUntil(page, 'set_settings');
      const row = page.locator('[data-restart-row="language"]');
      await row.getByRole('button', { name: 'Restart Now' }).click();
      const calls = await callsUntil(page, 'restart_app');
      expect(calls.map((call) => call.name)).toEqual(['set_settings', 'restart_app']);
      expect(calls[0]!.args.settings).toEqual({ ...ENTERED_SETTINGS, language: 'spanish' });
      expect(calls[1]!.args).toEqual({ languageOverride: null });
      expect(await row.getByRole('button').innerText()).toBe('Restarting…');
    });
  });

  it('does not restart when the save fails, and says so under the row', async () => {
    await withSettings({ settings: { hotkey: 'right_shift' }, rejections: { set_settings: 'disk full' } }, async (page) => {
      await card(page, 'Push-to-talk key').getByRole('radio', { name: 'Left Shift' }).click();
      const row = page.locator('[data-restart-row="hotkey"]');
      await row.getByRole('button', { name: 'Restart Now' }).click();
      await expect.poll(() => row.innerText()).toContain("Your settings couldn't be saved, so Nuvra can't restart yet.");
      expect(await row.getByRole('button', { name: 'Restart Now' }).isEnabled()).toBe(true);
      expect((await takeStandInCalls(page)).map((call) => call.name)).not.toContain('restart_app');
    });
  });

  it('makes the button usable again when the restart itself fails', async () => {
    await withSettings({ settings: { language: 'spanish' }, rejections: { restart_app: 'no' } }, async (page) => {
      // The hub launched in Spanish; going back to English is the change.
      await card(page, 'Language').getByRole('radio', { name: 'English' }).click();
      const row = page.locator('[data-restart-row="language"]');
      await row.getByRole('button').click();
      await callsUntil(page, 'restart_app');
      await expect.poll(() => row.getByRole('button').innerText()).toBe('Restart Now');
      expect(await row.innerText()).not.toContain("couldn't be saved");
    });
  });
});

describe('fields and tiers', () => {
  it('stores the name trimmed when the field is left, and Escape gives the typed text up', async () => {
    await withSettings({ settings: { display_name: 'Ana' } }, async (page) => {
      const field = page.getByRole('textbox', { name: 'Your name' });
      await field.fill('  Ana María  ');
      await field.press('Enter');
      expect(saved(await callsUntil(page, 'set_settings')).map((settings) => settings.display_name)).toEqual(['Ana María']);
      expect(await field.inputValue()).toBe('Ana María');
      await field.fill('Someone else');
      await field.press('Escape');
      expect(await field.inputValue()).toBe('Ana María');
      // Leaving a field that holds the stored name sends nothing either.
      await field.focus();
      await field.blur();
      await page.waitForTimeout(100);
      expect(saved(await takeStandInCalls(page))).toEqual([]);
    });
  });

  it.each([
    {
      name: 'local clean-up at level none shows Optimal with its hint',
      settings: { cleanup_mode: 'local', cleanup_level: 'none' } as Partial<Settings>,
      title: 'Cleanup',
      shown: ['Optimal'],
      hint: 'Fast, conservative cleanup',
    },
    {
      name: 'raw clean-up shows Fast with its hint',
      settings: { cleanup_mode: 'raw', cleanup_level: 'light' } as Partial<Settings>,
      title: 'Cleanup',
      shown: ['Fast'],
      hint: 'Fastest results, provides no cleanup.',
    },
    {
      name: 'the base model shows Fast with its hint',
      settings: { asr_model: 'base' } as Partial<Settings>,
      title: 'Transcription',
      shown: ['Fast'],
      hint: 'Fastest results with lower accuracy.',
    },
  ])('$name', async ({ settings, title, shown, hint }) => {
    await withSettings({ settings }, async (page) => {
      expect(await selected(page, title)).toEqual(shown);
      expect(await card(page, title).innerText()).toContain(hint);
    });
  });

  it('writes clean-up mode and level together', async () => {
    await withSettings({ settings: { cleanup_mode: 'raw', cleanup_level: 'none' } }, async (page) => {
      await card(page, 'Cleanup').getByRole('radio', { name: 'Optimal' }).click();
      await card(page, 'Cleanup').getByRole('radio', { name: 'Fast' }).click();
      const written = saved(await callsUntil(page, 'set_settings', 2)).map((s) => [s.cleanup_mode, s.cleanup_level]);
      expect(written).toEqual([
        ['local', 'light'],
        ['raw', 'none'],
      ]);
    });
  });

  it('selects no tier for an unknown speech model and offers the small model for download', async () => {
    const downloads = [modelStatus('asr_base'), modelStatus('asr_small', { exists: false, total_bytes: 487_601_967 }), modelStatus('cleanup_half')];
    await withSettings({ settings: { asr_model: 'large' as Settings['asr_model'] }, answers: { get_download_status: downloads } }, async (page) => {
      const transcription = card(page, 'Transcription');
      await expect.poll(() => transcription.locator('[data-model-row="asr_small"]').count()).toBe(1);
      expect(await selected(page, 'Transcription')).toEqual([]);
      expect(await transcription.innerText()).not.toMatch(/Fastest results|balanced mix/);
    });
  });
});

describe('other controls', () => {
  it('clears the dictation history only on the second press and marks it cleared', async () => {
    await withSettings({}, async (page) => {
      await page.getByRole('button', { name: 'Clear Dictation History' }).click();
      await page.getByRole('button', { name: 'Clear it' }).click();
      await callsUntil(page, 'clear_history');
      await expect.poll(() => page.getByRole('button', { name: 'Cleared ✓' }).count()).toBe(1);
    });
  });

  it('shows Open at Login from the system and sets it without reading it back', async () => {
    await withSettings({ answers: { get_autostart_enabled: true } }, async (page) => {
      const login = card(page, 'Open at Login');
      await expect.poll(() => selected(page, 'Open at Login')).toEqual(['On']);
      await login.getByRole('radio', { name: 'Off' }).click();
      const calls = await callsUntil(page, 'set_autostart_enabled');
      expect(calls.filter((call) => call.name === 'set_autostart_enabled').map((call) => call.args)).toEqual([{ enabled: false }]);
      expect(calls.map((call) => call.name)).not.toContain('get_autostart_enabled');
      expect(await selected(page, 'Open at Login')).toEqual(['Off']);
    });
  });

  it('asks for the microphone and reads the permissions again a second later', async () => {
    await withSettings({ answers: { get_status: { accessibility: true, microphone: false } } }, async (page) => {
      // The clock stands still until the test moves it.
      const now = await page.evaluate(() => Date.now());
      await page.clock.install({ time: now });
      await page.clock.pauseAt(now + 1_000);
      await page.locator('[data-permission-row="mic"]').getByRole('button', { name: 'Grant' }).click();
      await callsUntil(page, 'request_microphone');
      await takeStandInCalls(page);
      await page.clock.runFor(999);
      expect(callsNamed(await takeStandInCalls(page), 'get_status')).toEqual([]);
      await page.clock.runFor(1);
      expect(callsNamed(await callsUntil(page, 'get_status'), 'get_status')).toHaveLength(1);
    });
  });
});

describe('texts', () => {
  // A missing key shows as "undefined" (or as the key's own name).
  const missingKey = /undefined|null|\[object|tier[A-Z]|retention[A-Z]|hotkey[A-Z]/;

  it.each(['english', 'spanish'])('shows every text in %s, restart rows and hints included', async (language) => {
    await withSettings(
      {
        settings: { hotkey: 'left_shift', cleanup_mode: 'local', cleanup_level: 'light' },
        answers: { get_language: language, get_autostart_enabled: false, get_status: { accessibility: false, microphone: false } },
      },
      async (page) => {
        await card(page, language === 'english' ? 'Push-to-talk key' : 'Tecla de dictado').getByRole('radio').nth(2).click();
        await page.waitForSelector('[data-restart-row="hotkey"]');
        const text = await pageText(page);
        expect(text).not.toMatch(missingKey);
        expect(text).toContain(language === 'english' ? 'Restart Now' : 'Reiniciar ahora');
      },
    );
  });
});

describe('against the real core', () => {
  const core = useSuiteTestHost();

  it('keeps what the page writes: theme, name, retention and the clean-up pair', async () => {
    // Past the onboarding of the fresh data folder; the interface stays in the language the core
    // started with, Spanish.
    const { context, page } = await enterHubOnCore(session.browser, session.server, core.host, { page: 'settings', viewport: { width: 920, height: 617 } });
    try {
      await page.waitForSelector('[data-page="settings"] h1 >> text=Configuración');

      await page.getByRole('button', { name: 'Claro' }).click();
      const field = page.getByRole('textbox', { name: 'Tu nombre' });
      await field.fill('  Marta  ');
      await field.press('Enter');
      await card(page, 'Limpieza').getByRole('radio', { name: 'Óptimo' }).click();
      await page.getByRole('radio', { name: '1 año' }).first().click();
      await expect
        .poll(async () => {
          const kept = await invokeCore<Settings>(page, 'get_settings');
          return [kept.background_mode, kept.display_name, kept.cleanup_mode, kept.cleanup_level, kept.history_retention];
        })
        .toEqual(['light', 'Marta', 'local', 'light', 'one_year']);
    } finally {
      await context.close();
    }
  });
});
