import { useModelStatus } from '../components/model_status';
import { BluetoothBanner } from './bluetooth_banner';
import { ModelCorruptedBanner, ModelMissingBanner } from './model_banners';
import { PermissionBanner } from './permission_banner';
import { StorageBanner } from './storage_banner';

// The status banners above every hub page, in order; each draws nothing while all is well. They live
// as long as the hub layout, whatever page is shown.
export function Banners() {
  // Both model banners read the same two watches.
  const models = { speech: useModelStatus('asr_small'), cleanup: useModelStatus('cleanup_half') };
  return (
    <>
      <PermissionBanner />
      <ModelMissingBanner models={models} />
      <ModelCorruptedBanner models={models} />
      <BluetoothBanner />
      <StorageBanner />
    </>
  );
}
