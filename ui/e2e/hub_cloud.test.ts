// The Kovi Cloud page in a real browser: against the stand-in bridge, and against the real core.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';

import type { CloudActionResult, Settings } from '../src/bridge/types';
import { english } from '../src/texts/english';
import { spanish } from '../src/texts/spanish';
import { ENTERED_SETTINGS, healthyAnswers, holdAnswers, openHub, pageText, releaseHeld, type HubOptions } from './support/hub';
import { enterHubOnCore, invokeCore } from './support/records_hub';
import { usePageSession, useSuiteTestHost } from './support/session';
import { callsNamed, callsUntil, takeStandInCalls } from './support/stand_in';

const session = usePageSession();

const NO_KEY = { has_key: false, hint: null };

function cloudAnswers(settings: Partial<Settings> = {}, overrides: Record<string, unknown> = {}): Record<string, unknown> {
  return healthyAnswers({
    get_settings: { ...ENTERED_SETTINGS, ...settings },
    cloud_key_status: NO_KEY,
    cloud_default_model: 'gemini-flash-lite-latest',
    get_cloud_history: [],
    ...overrides,
  });
}

// The hub on the Kovi Cloud page, its first requests answered.
async function openCloud(options: HubOptions & { clock?: boolean } = {}): Promise<Page> {
  const opened = await openHub(session.browser, session.server, { viewport: { width: 1100, height: 800 }, ...options });
  session.context = opened.context;
  const { page } = opened;
  if (options.clock) {
    // The clock stands still until a test moves it.
    const now = Date.now();
    await page.clock.install({ time: now });
    await page.clock.pauseAt(now + 1_000);
  }
  await page.click('nav [data-page="cloud"]');
  await page.waitForSelector('[data-provider-setup]', { state: 'attached' });
  return page;
}

const answering = (settings: Partial<Settings> = {}, overrides: Record<string, unknown> = {}): HubOptions => ({
  script: { answers: cloudAnswers(settings, overrides) },
});


// The settings record of the page's last write.
async function lastWrite(page: Page): Promise<Settings> {
  const writes = callsNamed(await callsUntil(page, 'set_settings'), 'set_settings');
  return writes.at(-1)!.args.settings as Settings;
}

// The connection test's own button, the first of its block.
const SEND = '[data-connection-test] button >> nth=0';

const keyStatusText = (page: Page) => page.textContent('[data-key-status]');
const closedModel = (page: Page) => page.locator('[data-model-box] [data-model-name], [data-model-box] [data-model-sub]').allTextContents();

describe('key and connection test', () => {
  it('tests without a key: the no-key message, no retry, and dismiss clears it', async () => {
    const failure: CloudActionResult = { status: 'failed', code: 'no_api_key', retry_id: null, needs_settings: true };
    const page = await openCloud(answering({}, { run_cloud_action: failure }));
    expect(await keyStatusText(page)).toBe('No key saved');
    expect(await page.locator('[data-setup-step]').count()).toBe(4);
    await takeStandInCalls(page);

    await page.click(SEND);
    const run = callsNamed(await callsUntil(page, 'run_cloud_action'), 'run_cloud_action');
    expect(run.map((call) => call.args)).toEqual([{ prompt: 'Reply with the single word: OK', system: null, attachmentPath: null }]);
    expect(await page.textContent('[data-test-error]')).toBe(english.cloudErrors.no_api_key);
    expect(await page.locator('[data-test-result] button >> text="Try again"').count()).toBe(0);
    await page.click('[data-test-result] button >> text="Dismiss"');
    expect(await page.locator('[data-test-result]').count()).toBe(0);
    // Nothing was parked, so nothing is dismissed in the core.
    expect(callsNamed(await takeStandInCalls(page), 'dismiss_cloud_action')).toHaveLength(0);
  });

  it('tests with a key: the trimmed reply with its usage, then a parked failure retried and dismissed', async () => {
    const ok: CloudActionResult = { status: 'ok', text: '  OK\n', truncated: true, model: 'gpt-5.4-mini', input_tokens: 12, output_tokens: 1 };
    const page = await openCloud(
      answering({ cloud_provider: 'open_ai' }, { cloud_key_status: { has_key: true, hint: '…x9Zq' }, run_cloud_action: ok }),
    );
    await page.waitForSelector('[data-key-status="stored"]');
    expect(await keyStatusText(page)).toBe('Key saved to keychain (…x9Zq)');
    expect(await page.locator('[data-setup-steps]').count()).toBe(0);

    await page.click(SEND);
    await page.waitForSelector('[data-test-result="ok"]');
    expect(await page.textContent('[data-test-reply]')).toBe('OK');
    expect(await page.textContent('[data-test-usage]')).toBe(
      'gpt-5.4-mini · 12 in / 1 out tokens · This answer was cut off before it finished.',
    );

    await page.evaluate(() => {
      window.__standIn.answers.run_cloud_action = { status: 'failed', code: 'rate_limited', retry_id: 7, needs_settings: false };
      window.__standIn.answers.retry_cloud_action = { status: 'failed', code: 'timeout', retry_id: 8, needs_settings: false };
    });
    await page.click(SEND);
    await page.waitForSelector('[data-test-result="failed"]');
    expect(await page.textContent('[data-test-error]')).toBe(english.cloudErrors.rate_limited);
    await takeStandInCalls(page);
    await page.click('[data-test-result] button >> text="Try again"');
    expect(callsNamed(await callsUntil(page, 'retry_cloud_action'), 'retry_cloud_action')[0]!.args).toEqual({ id: 7 });
    await page.waitForSelector(`[data-test-error] >> text=${english.cloudErrors.timeout}`);
    await page.click('[data-test-result] button >> text="Dismiss"');
    expect(callsNamed(await callsUntil(page, 'dismiss_cloud_action'), 'dismiss_cloud_action')[0]!.args).toEqual({ id: 8 });
    expect(await page.locator('[data-test-result]').count()).toBe(0);
  });

  it('saves the trimmed key, empties the field whatever the answer, and removes it without asking', async () => {
    const page = await openCloud(answering());
    const save = page.locator('button >> text=Save key');
    expect(await save.isDisabled()).toBe(true);
    await page.fill('[data-key-field]', '   ');
    expect(await save.isDisabled()).toBe(true);
    expect(await page.getAttribute('[data-key-field]', 'type')).toBe('password');

    // A failed save leaves the status as it was.
    await page.fill('[data-key-field]', '  AIza-secret  ');
    await page.press('[data-key-field]', 'Enter');
    expect(callsNamed(await callsUntil(page, 'set_cloud_key'), 'set_cloud_key')[0]!.args).toEqual({ provider: 'gemini', key: 'AIza-secret' });
    expect(await page.inputValue('[data-key-field]')).toBe('');
    expect(await keyStatusText(page)).toBe('No key saved');

    await page.evaluate(() => (window.__standIn.answers.set_cloud_key = { has_key: true, hint: '…cret' }));
    await page.fill('[data-key-field]', 'AIza-secret');
    await save.click();
    await page.waitForSelector('[data-key-status="stored"]');
    expect(await keyStatusText(page)).toBe('Key saved to keychain (…cret)');
    expect(await page.inputValue('[data-key-field]')).toBe('');
    // The key never shows on the page.
    expect(await pageText(page)).not.toContain('AIza-secret');

    await page.evaluate(() => (window.__standIn.answers.delete_cloud_key = { has_key: false, hint: null }));
    await page.click('button >> text=Remove');
    expect(callsNamed(await callsUntil(page, 'delete_cloud_key'), 'delete_cloud_key')[0]!.args).toEqual({ provider: 'gemini' });
    await page.waitForSelector('[data-key-status="missing"]');
    expect(await page.locator('button >> text=Remove').count()).toBe(0);
  });
});

describe('provider switch', () => {
  it('drops the previous provider’s late answers: key status, default model and test result', async () => {
    const page = await openCloud(answering());
    await holdAnswers(page, ['cloud_key_status', 'cloud_default_model', 'run_cloud_action']);
    await page.click(SEND);
    await page.waitForSelector('text=Sending…');

    await page.click('[data-provider="anthropic"]');
    expect((await lastWrite(page)).cloud_provider).toBe('anthropic');
    // The new provider's answers come first, the old ones late.
    await releaseHeld(page, 'cloud_key_status', { provider: 'anthropic' }, NO_KEY);
    await releaseHeld(page, 'cloud_default_model', { provider: 'anthropic' }, 'claude-haiku-4-5');
    await page.waitForFunction(() => document.querySelector('[data-model-box]')?.textContent?.includes('Claude Haiku 4.5'));
    await releaseHeld(page, 'run_cloud_action', {}, { status: 'ok', text: 'OK', truncated: false, model: 'g', input_tokens: 1, output_tokens: 1 });

    // A switch back and forth: the Gemini answers asked before arrive after the anthropic ones.
    await page.click('[data-provider="gemini"]');
    await page.click('[data-provider="open_ai"]');
    await releaseHeld(page, 'cloud_key_status', { provider: 'open_ai' }, NO_KEY);
    await releaseHeld(page, 'cloud_default_model', { provider: 'open_ai' }, 'gpt-5.4-mini');
    await releaseHeld(page, 'cloud_key_status', { provider: 'gemini' }, { has_key: true, hint: '…gem1' });
    await releaseHeld(page, 'cloud_default_model', { provider: 'gemini' }, 'gemini-flash-lite-latest');
    await page.waitForFunction(() => document.querySelector('[data-model-box]')?.textContent?.includes('GPT-5.4 Mini'));
    // Let any late answer land before looking.
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 100)));
    expect(await keyStatusText(page)).toBe('No key saved');
    expect(await closedModel(page)).toEqual(['GPT-5.4 Mini', 'Recommended']);
    expect(await page.locator('[data-test-result]').count()).toBe(0);
    expect(await page.locator('text=Sending…').count()).toBe(0);
    expect(await page.locator('[data-setup-step]').count()).toBe(5);
    expect(await page.getAttribute('[data-provider="open_ai"]', 'aria-checked')).toBe('true');
  });

  it('drops a model of another provider and keeps a custom one', async () => {
    let page = await openCloud(answering({ cloud_provider: 'open_ai', cloud_model: 'gpt-5.4' }));
    expect(await closedModel(page)).toEqual(['GPT-5.4', 'Most powerful']);
    await takeStandInCalls(page);
    await page.click('[data-provider="gemini"]');
    const writes = callsNamed(await callsUntil(page, 'set_settings'), 'set_settings');
    // One record: the new provider on its default model.
    expect(writes.map((call) => [(call.args.settings as Settings).cloud_provider, (call.args.settings as Settings).cloud_model])).toEqual([
      ['gemini', ''],
    ]);
    await page.waitForFunction(() => document.querySelector('[data-model-box]')?.textContent?.includes('Recommended'));
    expect(await closedModel(page)).toEqual(['Gemini Flash-Lite', 'Recommended']);
    await session.context!.close();

    page = await openCloud(answering({ cloud_provider: 'anthropic', cloud_model: 'my-finetune' }));
    expect(await page.inputValue('[data-custom-model]')).toBe('my-finetune');
    await page.click('[data-provider="open_ai"]');
    expect((await lastWrite(page)).cloud_model).toBe('my-finetune');
    await page.waitForSelector('[data-provider-setup="open_ai"]');
    expect(await page.inputValue('[data-custom-model]')).toBe('my-finetune');
  });

  it('drops a foreign model stored before the page was shown', async () => {
    const page = await openCloud(answering({ cloud_provider: 'anthropic', cloud_model: 'gemini-flash-latest' }));
    const written = await lastWrite(page);
    expect([written.cloud_provider, written.cloud_model]).toEqual(['anthropic', '']);
  });
});

describe('model picker', () => {
  it('stores the default row as the empty string and another row as its id; Escape and outside presses close it', async () => {
    const page = await openCloud(answering({ cloud_provider: 'open_ai', cloud_model: '' }, { cloud_default_model: 'gpt-5.4-mini' }));
    await page.waitForFunction(() => document.querySelector('[data-model-box]')?.textContent?.includes('GPT-5.4 Mini'));
    await page.click('[data-model-box]');
    expect(await page.locator('[role="option"]').allTextContents()).toEqual([
      'GPT-5.4 NanoFastest$',
      "GPT-5.4 MiniBalanced — Nuvra's OpenAI default$$",
      'GPT-5.4Most powerful$$$',
      'Custom…Type a specific model id',
    ]);
    expect(await page.getAttribute('[data-model-row="gpt-5.4-mini"]', 'aria-selected')).toBe('true');
    await page.click('[data-model-row="gpt-5.4"]');
    expect((await lastWrite(page)).cloud_model).toBe('gpt-5.4');
    expect(await page.locator('[data-model-list]').count()).toBe(0);

    await page.click('[data-model-box]');
    await page.keyboard.press('Escape');
    expect(await page.locator('[data-model-list]').count()).toBe(0);
    await page.click('[data-model-box]');
    await page.mouse.click(5, 400);
    expect(await page.locator('[data-model-list]').count()).toBe(0);

    await page.click('[data-model-box]');
    await page.click('[data-model-row="gpt-5.4-mini"]');
    expect((await lastWrite(page)).cloud_model).toBe('');
  });

  it('saves the custom field once typing stops, with the last text as typed', async () => {
    const page = await openCloud({ ...answering({ cloud_provider: 'open_ai' }, { cloud_default_model: 'gpt-5.4-mini' }), clock: true });
    await page.click('[data-model-box]');
    await page.click('[data-model-row="custom"]');
    expect(await page.getAttribute('[data-custom-model]', 'placeholder')).toBe('Default: gpt-5.4-mini');
    await takeStandInCalls(page);

    await page.type('[data-custom-model]', 'gpt-5.4');
    await page.clock.runFor(300);
    // Passing through a listed id on the way keeps the field as typed.
    await page.type('[data-custom-model]', '-pro ');
    expect(await page.inputValue('[data-custom-model]')).toBe('gpt-5.4-pro ');
    await page.clock.runFor(499);
    expect(callsNamed(await takeStandInCalls(page), 'set_settings')).toHaveLength(0);
    await page.clock.runFor(1);
    const writes = callsNamed(await callsUntil(page, 'set_settings'), 'set_settings');
    expect(writes.map((call) => (call.args.settings as Settings).cloud_model)).toEqual(['gpt-5.4-pro ']);

    // Typed text equal to a listed id is stored as that id, and the field keeps showing it.
    await page.fill('[data-custom-model]', 'gpt-5.4');
    await page.clock.runFor(500);
    expect((await lastWrite(page)).cloud_model).toBe('gpt-5.4');
    expect(await page.inputValue('[data-custom-model]')).toBe('gpt-5.4');

    // A connection test right after typing goes out on the typed model.
    await takeStandInCalls(page);
    await page.fill('[data-custom-model]', 'o-series-y');
    await page.click(SEND);
    const order = (await callsUntil(page, 'run_cloud_action')).filter((call) => call.name === 'set_settings' || call.name === 'run_cloud_action');
    expect(order.map((call) => (call.name === 'set_settings' ? (call.args.settings as Settings).cloud_model : call.name))).toEqual([
      'o-series-y',
      'run_cloud_action',
    ]);

    // Leaving the page before the pause still saves the last text.
    await page.fill('[data-custom-model]', 'o-series-x');
    await page.click('nav [data-page="insights"]');
    expect((await lastWrite(page)).cloud_model).toBe('o-series-x');
  });

  it('goes back to the list on the default model, dropping a text still waiting', async () => {
    const page = await openCloud({ ...answering({ cloud_provider: 'gemini', cloud_model: 'my-own' }), clock: true });
    expect(await page.inputValue('[data-custom-model]')).toBe('my-own');
    await takeStandInCalls(page);
    await page.fill('[data-custom-model]', 'my-own-2');
    await page.click('[data-back-to-list]');
    await page.clock.runFor(2_000);
    const writes = callsNamed(await callsUntil(page, 'set_settings'), 'set_settings');
    expect(writes.map((call) => (call.args.settings as Settings).cloud_model)).toEqual(['']);
    expect(await closedModel(page)).toEqual(['Gemini Flash-Lite', 'Recommended']);
  });
});

describe('texts', () => {
  it('shows each provider’s limits or what five dollars buy', async () => {
    const page = await openCloud(answering());
    const rows = () => page.locator('[data-info-row]').allTextContents();
    expect(await page.textContent('[data-provider-info] > div')).toBe('Free tier limits');
    expect(await rows()).toEqual([
      'Gemini Flash-Lite15 requests/min · 250k tokens/min · 500 requests/day',
      'Gemini Flash5 requests/min · 250k tokens/min · 20 requests/day',
    ]);
    await page.click('[data-provider="open_ai"]');
    await page.waitForSelector('[data-provider-info="open_ai"]');
    expect(await page.textContent('[data-provider-info] > div')).toBe('What $5 buys');
    expect((await rows())[0]).toBe(
      'GPT-5.4 Nano25,000,000 input tokens or 4,000,000 output tokens≈ 10,000 email drafts or ≈ 3,500 PDF summaries',
    );
    expect(await rows()).toHaveLength(3);
  });

  it('writes the hero in the dark banner’s title and body colours in both themes', async () => {
    for (const background_mode of ['dark', 'light'] as const) {
      const page = await openCloud(answering({ background_mode }));
      const lines = await page
        .locator('[data-cloud-hero] div')
        .evaluateAll((nodes) => nodes.filter((node) => node.childElementCount === 0 && node.textContent).map((node) => [node.textContent, getComputedStyle(node).color]));
      const title = 'rgb(247, 249, 251)';
      const body = 'rgb(184, 192, 204)';
      expect(lines.filter(([text]) => text !== english.cloud.heroTitleAccent)).toEqual([
        [english.cloud.heroTag, body],
        [english.cloud.heroTitleLead, title],
        [english.cloud.heroSub, body],
      ]);
      await session.context!.close();
    }
  });

  // A missing key shows as "undefined" (or as the key's own name).
  const missingKey = /undefined|null|NaN|\[object|cloud[A-Z]\w+|setupStep|[a-z]+_[a-z_]+/;

  it.each(['english', 'spanish'] as const)('shows no missing text in %s, for every provider and state', async (language) => {
    const texts = language === 'english' ? english : spanish;
    const failure: CloudActionResult = { status: 'failed', code: 'quota_exhausted', retry_id: 3, needs_settings: true };
    const page = await openCloud(answering({}, { get_language: language, run_cloud_action: failure }));
    for (const provider of ['gemini', 'open_ai', 'anthropic'] as const) {
      await page.click(`[data-provider="${provider}"]`);
      await page.waitForSelector(`[data-provider-setup="${provider}"]`);
      await page.click(SEND);
      await page.waitForSelector('[data-test-result="failed"]');
      await page.click('[data-model-box]');
      expect(await pageText(page)).not.toMatch(missingKey);
      expect(await pageText(page)).toContain(texts.cloudErrors.quota_exhausted);
      await page.keyboard.press('Escape');
    }
    await page.evaluate(() => {
      window.__standIn.answers.run_cloud_action = { status: 'ok', text: 'OK', truncated: true, model: 'm', input_tokens: 3, output_tokens: 1 };
    });
    await page.click(SEND);
    await page.waitForSelector('[data-test-result="ok"]');
    await page.click('[data-model-box]');
    await page.click('[data-model-row="custom"]');
    expect(await pageText(page)).not.toMatch(missingKey);
  });
});

describe('sections', () => {
  it('remembers a collapsed section and keeps the setup asking while collapsed', async () => {
    let page = await openCloud(answering());
    await page.click('[data-section="cloud-privacy"] > button');
    await page.waitForSelector('[data-section="cloud-privacy"][data-open="false"]');
    expect(await page.evaluate(() => localStorage.getItem('nuvra:banner-collapsed:cloud-privacy'))).toBe('1');
    await page.click('[data-section="cloud-setup"] > button');
    expect(await page.evaluate(() => localStorage.getItem('nuvra:banner-collapsed:cloud-setup'))).toBe('1');
    // Back open at once: the entry goes.
    await page.click('[data-section="cloud-privacy"] > button');
    expect(await page.evaluate(() => localStorage.getItem('nuvra:banner-collapsed:cloud-privacy'))).toBeNull();
    await session.context!.close();

    page = await openCloud({ ...answering(), localStorage: { 'nuvra:banner-collapsed:cloud-setup': '1' } });
    expect(await page.getAttribute('[data-section="cloud-setup"]', 'data-open')).toBe('false');
    expect(await page.locator('[data-section="cloud-setup"] [data-section-body]').evaluate((node) => (node as HTMLElement).offsetHeight)).toBe(0);
    const calls = await callsUntil(page, 'cloud_default_model');
    expect(callsNamed(calls, 'cloud_key_status').map((call) => call.args)).toContainEqual({ provider: 'gemini' });
  });
});

describe('against the real core', () => {
  const core = useSuiteTestHost();

  it('stores and removes a key, tests without one, and switches provider and model', async () => {
    const entered = await enterHubOnCore(session.browser, session.server, core.host, { page: 'cloud', viewport: { width: 1100, height: 800 } });
    session.context = entered.context;
    const { page, fresh } = entered;
    // The core speaks the fresh install's language.
    const texts = fresh.language === 'english' ? english : spanish;
    await page.waitForSelector('[data-key-status="missing"]');

    await page.click(SEND);
    await page.waitForSelector('[data-test-result="failed"]');
    expect(await page.textContent('[data-test-error]')).toBe(texts.cloudErrors.no_api_key);

    await page.fill('[data-key-field]', '  test-key-7Q2z  ');
    await page.press('[data-key-field]', 'Enter');
    await page.waitForSelector('[data-key-status="stored"]');
    expect(await keyStatusText(page)).toBe(texts.cloud.cloudKeyStored('…7Q2z'));
    expect(await page.locator('[data-setup-steps]').count()).toBe(0);
    await page.waitForFunction(() => document.querySelector('[data-model-box]')?.textContent?.includes('Gemini Flash-Lite'));

    await page.click('[data-provider="anthropic"]');
    await page.waitForSelector('[data-provider-setup="anthropic"] [data-key-status="missing"]');
    await page.waitForFunction(() => document.querySelector('[data-model-box]')?.textContent?.includes('Claude Haiku 4.5'));
    await page.click('[data-model-box]');
    await page.click('[data-model-row="claude-opus-5"]');
    await expect
      .poll(async () => {
        const saved = await invokeCore<Settings>(page, 'get_settings');
        return [saved.cloud_provider, saved.cloud_model];
      })
      .toEqual(['anthropic', 'claude-opus-5']);

    await page.click('[data-provider="gemini"]');
    await page.waitForSelector('[data-provider-setup="gemini"] [data-key-status="stored"]');
    await page.click(`button >> text=${texts.cloud.cloudKeyRemove}`);
    await page.waitForSelector('[data-key-status="missing"]');
    expect(await invokeCore(page, 'cloud_key_status', { provider: 'gemini' })).toEqual({ has_key: false, hint: null });
    const saved = await invokeCore<Settings>(page, 'get_settings');
    expect([saved.cloud_provider, saved.cloud_model]).toEqual(['gemini', '']);
  });
});
