// The hub's onboarding against the program's real core, through the test host, on fresh data folders.
import type { BrowserContext, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';

import type { ModelDownloadStatus, Settings } from '../src/bridge/types';
import { startModelServer, type ModelServer } from './support/model_server';
import { invokeCore, openOnTestHost } from './support/records_hub';
import { usePageSession, useSuiteTestHost } from './support/session';
import { startTestHost, type TestHost } from './support/test_host';

const session = usePageSession();

function openHubOn(host: TestHost): Promise<{ context: BrowserContext; page: Page }> {
  return openOnTestHost(session.browser, session.server, host, { viewport: { width: 920, height: 617 } });
}

// A fresh install speaks Spanish: the language step comes first, and confirming Spanish (the language
// in use) needs no restart.
async function confirmSpanish(page: Page): Promise<void> {
  await page.waitForSelector('[data-onboarding-step="language"] >> text=Elige tu idioma');
  expect(await page.getAttribute('[data-language="spanish"]', 'aria-pressed')).toBe('true');
  await page.click('text=Confirmar');
  await page.waitForSelector('[data-onboarding-step="welcome"] >> text=Paso 2 de 2');
}

describe('a core that downloads nothing', () => {
  const core = useSuiteTestHost();

  it('keeps the user on the welcome step while the models are not on disk', async () => {
    const { context, page } = await openHubOn(core.host);
    try {
      await confirmSpanish(page);
      await expect.poll(async () => (await invokeCore<Settings>(page, 'get_settings')).language_chosen).toBe(true);
      // The host holds every download as begun and never sends a byte: both rows wait in the queue.
      await page.waitForSelector('[data-model-row="asr_small"] >> text=En cola…');
      await page.waitForSelector('[data-model-row="cleanup_half"] >> text=En cola…');
      expect(await page.textContent('[data-enter]')).toBe('Descargando modelos…');
      expect(await page.locator('[data-enter]').isDisabled()).toBe(true);
    } finally {
      await context.close();
    }
  });
});

describe('a core that downloads from a loopback server', () => {
  let models: ModelServer;
  let host: TestHost;

  beforeAll(async () => {
    models = await startModelServer();
    host = await startTestHost({ env: { NUVRA_TEST_HOST_MODEL_SERVER: models.url } });
  });

  afterAll(async () => {
    await host?.stop();
    await models?.close();
  });

  it('shows each download to 100 % and opens the hub once both models are installed', async () => {
    const { context, page } = await openHubOn(host);
    try {
      await page.waitForSelector('[data-onboarding-step="language"]');
      const before = await invokeCore<ModelDownloadStatus[]>(page, 'get_download_status');
      expect(before.map((status) => [status.kind, status.exists, status.downloading])).toEqual([
        ['asr_base', false, false],
        ['asr_small', false, false],
        ['cleanup_half', false, false],
      ]);

      await confirmSpanish(page);
      for (const [kind, file] of [['asr_small', 'small.bin'], ['cleanup_half', 'cleanup.gguf']] as const) {
        const row = page.locator(`[data-model-row="${kind}"]`);
        await row.locator('text=Descargando…').waitFor();
        // The whole body is there and the server holds its end: the row stands at 100 %.
        await row.locator('text=300KB / 300KB').waitFor();
        expect(await row.locator('[role="progressbar"]').getAttribute('aria-valuenow')).toBe('100');
        expect(await page.locator('[data-enter]').isDisabled()).toBe(true);
        models.release(file);
        await row.waitFor({ state: 'detached' });
      }
      // The speech model first, then the clean-up model, as the onboarding asks.
      expect(models.requested.slice(0, 2)).toEqual(['small.bin', 'cleanup.gguf']);

      await page.waitForSelector('[data-enter]:not([disabled]) >> text=Entrar a Nuvra →');
      expect(await page.locator('[data-onboarding-models]').count()).toBe(0);
      await page.click('[data-enter]');
      await page.waitForSelector('nav');
      await expect.poll(async () => (await invokeCore<Settings>(page, 'get_settings')).onboarding_completed).toBe(true);
      // Both models are on disk: no model banner.
      expect(await page.locator('[data-banner^="model-"]').count()).toBe(0);
    } finally {
      models.release('base.bin');
      await context.close();
    }
  });
});
