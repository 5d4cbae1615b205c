import { describe, expect, it } from 'vitest';

import type { ModelDownloadStatus, ModelKind } from '../../bridge/types';
import { onboardingSteps } from './onboarding_state';

const model = (kind: ModelKind, exists: boolean, corrupted = false): ModelDownloadStatus => ({
  kind,
  filename: kind,
  exists,
  corrupted,
  downloading: false,
  bytes_downloaded: 0,
  total_bytes: 0,
  error: null,
});

const granted = { accessibility: true, microphone: true };
const none = { accessibility: false, microphone: false };
const speech = model('asr_small', true);
const cleanup = model('cleanup_half', true);

describe('onboardingSteps', () => {
  it.each([
    ['windows, language open', 'windows', false, none, { total: 2, current: 1, permissionsSettled: true }],
    ['windows, language chosen', 'windows', true, none, { total: 2, current: 2, mayEnter: true }],
    ['elsewhere, nothing granted', 'macos', true, none, { total: 3, current: 2, permissionsSettled: false, mayEnter: false }],
    ['elsewhere, accessibility only', 'macos', true, { accessibility: true, microphone: false }, { current: 2, mayEnter: false }],
    ['elsewhere, both granted', 'macos', true, granted, { total: 3, current: 3, mayEnter: true }],
  ] as const)('%s', (_, platform, chosen, status, expected) => {
    expect(onboardingSteps(platform, chosen, status, speech, cleanup)).toMatchObject(expected);
  });

  it('counts a damaged file on disk as ready, and an unknown or absent one as not', () => {
    expect(onboardingSteps('windows', true, none, model('asr_small', true, true), cleanup).modelsReady).toBe(true);
    expect(onboardingSteps('windows', true, none, undefined, cleanup).modelsReady).toBe(false);
    expect(onboardingSteps('windows', true, none, speech, model('cleanup_half', false)).mayEnter).toBe(false);
  });
});
