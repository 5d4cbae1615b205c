// The recordings page in a real browser: against the stand-in bridge on a clock that stands still
// until a test moves it, and against the program's real core through the test host.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';

import type { RecordingItem, Settings } from '../src/bridge/types';
import { ENTERED_SETTINGS, HUB_PAGE, healthyAnswers, pageText } from './support/hub';
import { enterHubOnCore, invokeCore } from './support/records_hub';
import { usePageSession, useSuiteTestHost } from './support/session';
import { callsNamed, callsUntil, emitFromStandIn, takeStandInCalls, useStandInBridge } from './support/stand_in';

const session = usePageSession();

// Thursday 5 March 2026, 11:00 in Madrid.
const NOW = new Date('2026-03-05T10:00:00Z');
const NOW_S = NOW.getTime() / 1000;

const recording = (id: number, fields: Partial<RecordingItem>): RecordingItem => ({
  id,
  created_ts: NOW_S - 3600,
  duration_secs: 600,
  file_name: `${id}.wav`,
  expires_ts: null,
  transcript: null,
  ...fields,
});

const RECORDINGS: RecordingItem[] = [
  recording(1, { created_ts: NOW_S - 2 * 86_400, duration_secs: 3900, expires_ts: NOW_S - 10, transcript: 'old' }),
  recording(2, { created_ts: NOW_S - 600, duration_secs: 20, expires_ts: NOW_S + 10_200, transcript: null }),
  recording(3, { created_ts: NOW_S - 86_400, duration_secs: 720, expires_ts: null, transcript: '' }),
];

interface RecordingsOptions {
  answers?: Record<string, unknown>;
  rejections?: Record<string, unknown>;
  settings?: Partial<Settings>;
}

// The hub on the recordings page, its first readings done; the page's clock stands at NOW.
async function openRecordings(options: RecordingsOptions = {}): Promise<Page> {
  session.context = await session.browser.newContext({ timezoneId: 'Europe/Madrid', viewport: { width: 1000, height: 800 } });
  await session.context.grantPermissions(['clipboard-read', 'clipboard-write']);
  await useStandInBridge(session.context, {
    answers: healthyAnswers({
      get_settings: { ...ENTERED_SETTINGS, ...options.settings },
      get_recordings: RECORDINGS,
      get_recording_status: { active: false, started_ts: null },
      ...options.answers,
    }),
    rejections: options.rejections,
  });
  const page = await session.context.newPage();
  // Installed a second early: the installed clock runs until it is paused, and cannot be set back.
  await page.clock.install({ time: NOW.getTime() - 1_000 });
  await page.clock.pauseAt(NOW);
  await page.goto(session.server.url(HUB_PAGE));
  await page.click('nav [data-page="recordings"]');
  await callsUntil(page, 'get_recordings');
  await page.waitForSelector('[data-recording], [data-recordings-empty]');
  return page;
}


const rows = (page: Page) =>
  page.locator('[data-recording]').evaluateAll((nodes) =>
    nodes.map((node) => [
      node.getAttribute('data-recording'),
      node.querySelector('[data-recording-date]')?.textContent,
      node.querySelector('[data-recording-detail]')?.textContent,
      node.querySelector('[data-transcript-toggle]')?.textContent ?? null,
    ]),
  );

const setAnswer = (page: Page, name: string, answer: unknown) =>
  page.evaluate(([command, value]) => (window.__standIn.answers[command] = value), [name, answer] as const);

describe('recordings against the stand-in', () => {
  it('lists recordings newest first with their date, length and time left', async () => {
    const page = await openRecordings();
    expect(await rows(page)).toEqual([
      ['2', 'Today at 10:50 am', 'under a minute · Deletes in 2h 50m', null],
      ['3', 'Yesterday at 11:00 am', '12 mins · Kept indefinitely', 'View transcript'],
      ['1', 'Mar 3 at 11:00 am', '1h 5m · Deleting…', 'View transcript'],
    ]);
    // Status and list are read again every 5 s, and the time left counts down with those readings.
    await takeStandInCalls(page);
    await page.clock.runFor(4_999);
    expect(await takeStandInCalls(page)).toEqual([]);
    await page.clock.runFor(1);
    const calls = await callsUntil(page, 'get_recordings');
    expect(callsNamed(calls, 'get_recording_status')).toHaveLength(1);
    await page.clock.runFor(5 * 60_000 - 5_000);
    await expect.poll(() => page.textContent('[data-recording="2"] [data-recording-detail]')).toBe('under a minute · Deletes in 2h 45m');
  });

  it('runs the elapsed time every second while recording, from the start the core reports', async () => {
    const page = await openRecordings({ answers: { get_recording_status: { active: true, started_ts: NOW_S - 65 } } });
    await page.waitForSelector('[data-recording-status="recording"] >> text=Recording');
    expect(await page.textContent('[data-elapsed]')).toBe('1:05');
    await page.clock.runFor(1_000);
    await expect.poll(() => page.textContent('[data-elapsed]')).toBe('1:06');
    await page.clock.fastForward(3_600_000);
    await expect.poll(() => page.textContent('[data-elapsed]')).toBe('1:01:06');
    await session.context!.close();

    // A start a little ahead of the page's clock reads 0:00.
    const ahead = await openRecordings({ answers: { get_recording_status: { active: true, started_ts: NOW_S + 4 } } });
    await ahead.waitForSelector('[data-elapsed]');
    expect(await ahead.textContent('[data-elapsed]')).toBe('0:00');
  });

  it('starts and stops a recording, reading the status (and after a stop the list) again', async () => {
    const page = await openRecordings();
    await takeStandInCalls(page);
    await page.click('button:has-text("Start recording")');
    let calls = await callsUntil(page, 'get_recording_status');
    expect(calls.map((call) => call.name)).toEqual(['start_recording', 'get_recording_status']);

    await setAnswer(page, 'get_recording_status', { active: true, started_ts: NOW_S });
    await page.clock.runFor(5_000);
    await page.waitForSelector('button:has-text("Stop recording")');
    await takeStandInCalls(page);
    await setAnswer(page, 'get_recording_status', { active: false, started_ts: null });
    await page.click('button:has-text("Stop recording")');
    calls = await callsUntil(page, 'get_recordings');
    expect(calls.map((call) => call.name).sort()).toEqual(['get_recording_status', 'get_recordings', 'stop_recording']);
    expect(calls[0]!.name).toBe('stop_recording');
    await page.waitForSelector('[data-recording-status="idle"] >> text=Not recording');
  });

  it('reads the list again when a transcript is ready, and stops listening when the page goes', async () => {
    const page = await openRecordings();
    expect(await page.locator('[data-recording="2"] [data-transcript-toggle]').count()).toBe(0);
    await setAnswer(page, 'get_recordings', RECORDINGS.map((item) => (item.id === 2 ? { ...item, transcript: 'Done.' } : item)));
    await takeStandInCalls(page);
    expect(await emitFromStandIn(page, 'kovi://hub/recording-transcript-ready', { recording_id: 99 })).toBe(1);
    await page.waitForSelector('[data-recording="2"] [data-transcript-toggle] >> text=View transcript');

    await page.click('nav [data-page="home"]');
    await expect.poll(() => page.evaluate(() => window.__standIn.listenerCount('kovi://hub/recording-transcript-ready'))).toBe(0);
    await takeStandInCalls(page);
    await page.clock.runFor(15_000);
    const after = await takeStandInCalls(page);
    expect(callsNamed(after, 'get_recordings')).toEqual([]);
    expect(callsNamed(after, 'get_recording_status')).toEqual([]);
  });

  it('shows a transcript with its line breaks, an empty one as an empty box, and copies it', async () => {
    const page = await openRecordings({
      answers: { get_recordings: [recording(5, { transcript: 'First line.\nSecond line.' }), recording(6, { created_ts: NOW_S - 7200, transcript: '' })] },
    });
    await page.click('[data-recording="6"] [data-transcript-toggle]');
    expect(await page.textContent('[data-recording="6"] [data-transcript-text]')).toBe('');
    expect(await page.textContent('[data-recording="6"] [data-transcript-toggle]')).toBe('Hide transcript');

    await page.click('[data-recording="5"] [data-transcript-toggle]');
    const box = page.locator('[data-recording="5"] [data-transcript]');
    expect(await box.locator('[data-transcript-text]').evaluate((node) => (node as HTMLElement).innerText)).toBe('First line.\nSecond line.');
    await box.locator('text=Copy').click();
    await box.locator('text=Copied').waitFor();
    expect(await page.evaluate(() => navigator.clipboard.readText())).toBe('First line.\nSecond line.');
    await page.clock.runFor(1_400);
    await box.locator('text=Copy').waitFor();
  });

  it('exports on Download and removes only on the confirming click', async () => {
    const page = await openRecordings();
    await takeStandInCalls(page);
    await page.click('[data-recording="3"] >> text=Download');
    expect(callsNamed(await callsUntil(page, 'export_recording'), 'export_recording').map((call) => call.args)).toEqual([{ id: 3 }]);

    await page.click('[data-recording="3"] >> text=Remove');
    expect(callsNamed(await takeStandInCalls(page), 'remove_recording')).toEqual([]);
    await setAnswer(page, 'get_recordings', RECORDINGS.filter((item) => item.id !== 3));
    await page.click('[data-recording="3"] >> text=Delete for good');
    const calls = await callsUntil(page, 'get_recordings');
    expect(callsNamed(calls, 'remove_recording').map((call) => call.args)).toEqual([{ id: 3 }]);
    await page.waitForSelector('[data-recording="3"]', { state: 'detached' });
  });

  it('falls back to not recording and no recordings when the core fails', async () => {
    const page = await openRecordings({ rejections: { get_recordings: 'locked', get_recording_status: 'locked' } });
    await page.waitForSelector('text=No recordings yet. Start a recording above.');
    expect(await page.textContent('[data-recording-status]')).toContain('Not recording');
  });

  const missingKey = /undefined|null|\[object|NaN|\{a\}|\{duration\}|\{retention\}/;

  it.each<[string, Partial<Settings>, string, string]>([
    [
      'english',
      { recording_retention: 'three_hours', recording_transcription_enabled: true },
      'Recordings are automatically transcribed in the background, so you\'ll have a rough transcript alongside the audio.',
      'Download anything you want to keep — recordings are deleted 3 hours after they end (see Recording retention in Settings).',
    ],
    [
      'english',
      { recording_retention: 'indefinite', recording_transcription_enabled: false },
      'Recordings are not transcribed.',
      'Download anything you want to keep — recordings are never deleted automatically (Recording retention is set to Indefinite).',
    ],
    [
      'spanish',
      { recording_retention: 'one_day', recording_transcription_enabled: false },
      'Las grabaciones no se transcriben.',
      'Descarga lo que quieras conservar. Las grabaciones se eliminan automáticamente 1 día después de terminar. Consulta Retención de grabaciones en Configuración.',
    ],
  ])('in %s with %j shows its notes and every text', async (language, settings, transcription, retention) => {
    const page = await openRecordings({
      settings: { language: language as Settings['language'], ...settings },
      answers: { get_language: language, get_recording_status: { active: true, started_ts: NOW_S - 5 } },
    });
    await page.click('[data-recording="1"] [data-transcript-toggle]');
    await page.click('[data-recording="2"] >> text=/Remove|Eliminar/');
    expect(await page.textContent('[data-transcription-note]')).toBe(transcription);
    expect(await page.textContent('[data-retention-note]')).toBe(retention);
    const text = await pageText(page);
    expect(text).not.toMatch(missingKey);
    if (language === 'spanish') {
      for (const expected of ['Grabando', 'Detener grabación', 'Hoy a las 10:50 am', 'Se conserva indefinidamente', 'Eliminando…', 'Eliminar para siempre', 'Ocultar transcripción']) {
        expect(text).toContain(expected);
      }
    }
  });
});

describe('recordings against the real core', () => {
  const core = useSuiteTestHost();

  it('starts a recording, shows it running, and lists it once stopped', async () => {
    const entered = await enterHubOnCore(session.browser, session.server, core.host, { page: 'recordings', viewport: { width: 920, height: 617 } });
    session.context = entered.context;
    const { page } = entered;
    // A fresh install speaks Spanish.
    await page.waitForSelector('text=Aún no hay grabaciones. Inicia una grabación arriba.');
    await page.click('button:has-text("Iniciar grabación")');
    await page.waitForSelector('[data-recording-status="recording"] >> text=Grabando');
    await page.click('button:has-text("Detener grabación")');
    await page.waitForSelector('[data-recording-status="idle"]');
    await page.waitForSelector('[data-recording]');
    const list = await invokeCore<RecordingItem[]>(page, 'get_recordings');
    expect(list).toHaveLength(1);
    // The default retention is three hours: the row counts down from there.
    expect(await page.textContent('[data-recording-detail]')).toMatch(/ · Se elimina en (2h 59m|3h)$/);
  });
});
