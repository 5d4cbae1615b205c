import { isBluetoothMic, openSoundSettings } from '../../bridge/commands';
import { useTexts } from '../../texts/providers';
import { BannerAction, BannerFrame } from './banner_frame';
import { usePolled } from './polling';

export const BLUETOOTH_POLL_MS = 5_000;

export function BluetoothBanner() {
  const texts = useTexts().settings;
  const bluetooth = usePolled(isBluetoothMic, BLUETOOTH_POLL_MS);
  if (bluetooth !== true) return null;
  return (
    <BannerFrame
      name="bluetooth"
      tone="caution"
      icon="bluetooth"
      title={texts.bluetoothMicBannerTitle}
      actions={
        <BannerAction tone="caution" onClick={() => void openSoundSettings()}>
          {texts.bluetoothMicBannerButton}
        </BannerAction>
      }
    >
      {texts.bluetoothMicBannerText}
    </BannerFrame>
  );
}
