import { describe, expect, it } from 'vitest';

import type { RecordingItem, RecordingRetention } from '../../bridge/types';
import { english } from '../../texts/english';
import { spanish } from '../../texts/spanish';
import type { Language } from '../../texts/texts';
import { elapsedSeconds, formatElapsed, newestFirst, retentionNote, timeLeftText } from './recording_times';

const TEXTS = { english, spanish };
const NOW_MS = 1_800_000_000_500;
const NOW_S = 1_800_000_000;

describe('elapsed time of the running recording', () => {
  it.each([
    ['running 65 s', { active: true, started_ts: NOW_S - 65 }, '1:05'],
    ['running 3,725 s', { active: true, started_ts: NOW_S - 3725 }, '1:02:05'],
    ['just started', { active: true, started_ts: NOW_S }, '0:00'],
    ['started a little ahead of the page clock', { active: true, started_ts: NOW_S + 3 }, '0:00'],
    ['running 10 min', { active: true, started_ts: NOW_S - 600 }, '10:00'],
    ['running exactly an hour', { active: true, started_ts: NOW_S - 3600 }, '1:00:00'],
    ['active without a start', { active: true, started_ts: null }, '0:00'],
    ['not running', { active: false, started_ts: NOW_S - 65 }, '0:00'],
  ])('%s shows %s', (_case, status, text) => {
    expect(formatElapsed(elapsedSeconds(status, NOW_MS))).toBe(text);
  });
});

describe('time left before the core deletes a recording', () => {
  it.each<[string, number | null, Language, string]>([
    ['indefinite retention', null, 'english', 'Kept indefinitely'],
    ['indefinite retention', null, 'spanish', 'Se conserva indefinidamente'],
    ['moment passed', NOW_S - 60, 'english', 'Deleting…'],
    ['moment is now', NOW_S, 'english', 'Deleting…'],
    ['moment passed', NOW_S - 1, 'spanish', 'Eliminando…'],
    ['one second left', NOW_S + 1, 'english', 'Deletes in under a minute'],
    ['29 s left', NOW_S + 29, 'english', 'Deletes in under a minute'],
    ['30 s left', NOW_S + 30, 'english', 'Deletes in 1 min'],
    ['12 min left', NOW_S + 720, 'english', 'Deletes in 12 mins'],
    ['12 min left', NOW_S + 720, 'spanish', 'Se elimina en 12 min'],
    ['three hours left', NOW_S + 10_800, 'english', 'Deletes in 3h'],
    ['2 h 59 min left', NOW_S + 10_740, 'english', 'Deletes in 2h 59m'],
    ['a week left', NOW_S + 604_800, 'spanish', 'Se elimina en 168h'],
  ])('%s (%s, %s): %s', (_case, expires, language, text) => {
    expect(timeLeftText(expires, NOW_MS, TEXTS[language].recordings, language)).toBe(text);
  });
});

describe('retention note', () => {
  it.each<[RecordingRetention, Language, string]>([
    ['three_hours', 'english', 'Download anything you want to keep — recordings are deleted 3 hours after they end (see Recording retention in Settings).'],
    ['one_day', 'english', 'Download anything you want to keep — recordings are deleted 1 day after they end (see Recording retention in Settings).'],
    ['one_week', 'spanish', 'Descarga lo que quieras conservar. Las grabaciones se eliminan automáticamente 1 semana después de terminar. Consulta Retención de grabaciones en Configuración.'],
    ['indefinite', 'english', 'Download anything you want to keep — recordings are never deleted automatically (Recording retention is set to Indefinite).'],
  ])('%s in %s', (retention, language, text) => {
    expect(retentionNote(retention, TEXTS[language])).toBe(text);
  });
});

it('orders recordings newest first without touching the answer', () => {
  const item = (id: number, created_ts: number): RecordingItem => ({
    id,
    created_ts,
    duration_secs: 60,
    file_name: `${id}.wav`,
    expires_ts: null,
    transcript: null,
  });
  const answer = [item(1, 100), item(2, 300), item(3, 200)];
  expect(newestFirst(answer).map((recording) => recording.id)).toEqual([2, 3, 1]);
  expect(answer.map((recording) => recording.id)).toEqual([1, 2, 3]);
});
