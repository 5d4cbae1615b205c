import type { ModelDownloadStatus, PermissionStatus } from '../../bridge/types';

export interface OnboardingSteps {
  total: number;
  current: number;
  // Nothing more to grant before the models (always so on Windows).
  permissionsSettled: boolean;
  modelsReady: boolean;
  mayEnter: boolean;
}

// Where the user is: on Windows a language step and a welcome step; elsewhere the welcome step also
// asks for two permissions and counts as a third step once both are granted. A model counts as ready
// when its file is there, damaged or not: the hub's banner offers the re-download.
export function onboardingSteps(
  platform: string,
  languageChosen: boolean,
  status: PermissionStatus,
  speech: ModelDownloadStatus | undefined,
  cleanup: ModelDownloadStatus | undefined,
): OnboardingSteps {
  const windows = platform === 'windows';
  const granted = status.accessibility && status.microphone;
  const permissionsSettled = windows || granted;
  const modelsReady = speech?.exists === true && cleanup?.exists === true;
  return {
    total: windows ? 2 : 3,
    current: !languageChosen ? 1 : windows ? 2 : granted ? 3 : 2,
    permissionsSettled,
    modelsReady,
    mayEnter: modelsReady && permissionsSettled,
  };
}
