import { getStatus, requestAccessibility, requestMicrophone } from '../../bridge/commands';
import { usePlatform, useTexts } from '../../texts/providers';
import { BannerAction, BannerFrame } from './banner_frame';
import { usePolled } from './polling';

export const PERMISSION_POLL_MS = 20_000;

export function PermissionBanner() {
  const texts = useTexts();
  const platform = usePlatform();
  // Its own copy of the status, refreshed on focus: the user comes back from the system settings.
  const status = usePolled(getStatus, PERMISSION_POLL_MS, true);
  if (!status) return null;
  const accessibilityOff = platform !== 'windows' && !status.accessibility;
  const microphoneOff = !status.microphone;
  if (!accessibilityOff && !microphoneOff) return null;

  const text =
    accessibilityOff && microphoneOff
      ? texts.settings.permissionBannerBothText
      : accessibilityOff
        ? texts.settings.permissionBannerAccessibilityText
        : texts.settings.permissionBannerMicText;
  const grant = texts.onboarding.grant;
  return (
    <BannerFrame
      name="permission"
      tone="severe"
      icon="lock"
      title={texts.settings.permissionBannerTitle}
      actions={
        <>
          {accessibilityOff && (
            <BannerAction tone="severe" onClick={() => void requestAccessibility()}>
              {grant} {texts.onboarding.accessibilityTitle}
            </BannerAction>
          )}
          {microphoneOff && (
            <BannerAction tone="severe" onClick={() => void requestMicrophone()}>
              {grant} {texts.onboarding.microphoneTitle}
            </BannerAction>
          )}
        </>
      }
    >
      {text}
    </BannerFrame>
  );
}
