import { useEffect, useState } from 'react';

import { resetAllLocalData, restartApp } from '../../bridge/commands';
import { tokenColors } from '../../design/tokens';
import { useTexts } from '../../texts/providers';
import { hubButtonStyle, HubButton } from '../components/hub_button';
import { themeVars } from '../theme';

// The dimmed window behind a modal dialog.
const BACKDROP = 'rgba(0,0,0,0.45)';

type DialogState = 'idle' | 'resetting' | 'failed';

// Erases every local store and the data key, then restarts on fresh storage. Cannot be closed while
// the reset runs.
export function ResetAllDialog({ onClose }: { onClose: () => void }) {
  const texts = useTexts().settings;
  const [state, setState] = useState<DialogState>('idle');
  const resetting = state === 'resetting';

  useEffect(() => {
    if (resetting) return;
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === 'Escape') onClose();
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [resetting, onClose]);

  const confirm = async () => {
    setState('resetting');
    try {
      await resetAllLocalData();
      await restartApp();
    } catch {
      setState('failed');
    }
  };

  return (
    <div
      onClick={() => {
        if (!resetting) onClose();
      }}
      style={{ position: 'fixed', inset: 0, zIndex: 50, background: BACKDROP, display: 'flex', alignItems: 'center', justifyContent: 'center' }}
    >
      <div
        role="dialog"
        aria-modal="true"
        aria-labelledby="reset-all-title"
        onClick={(event) => event.stopPropagation()}
        style={{
          width: 380,
          maxWidth: '90%',
          padding: 22,
          borderRadius: 16,
          background: themeVars.cardBg,
          boxShadow: themeVars.shadow,
          color: themeVars.textBody,
          fontSize: 13.5,
        }}
      >
        <div id="reset-all-title" style={{ fontSize: 17, fontWeight: 600, color: themeVars.textStrong, marginBottom: 10 }}>
          {texts.storageIssueBannerResetAllModalTitle}
        </div>
        <div style={{ lineHeight: 1.45 }}>{texts.storageIssueBannerResetAllModalBody}</div>
        {state === 'failed' && (
          <div style={{ marginTop: 10, color: tokenColors.error }}>{texts.storageIssueBannerResetFailed}</div>
        )}
        <div style={{ display: 'flex', justifyContent: 'flex-end', gap: 8, marginTop: 18 }}>
          <HubButton variant="ghost" disabled={resetting} onClick={onClose}>
            {texts.storageIssueBannerResetAllModalCancel}
          </HubButton>
          <button
            type="button"
            disabled={resetting}
            onClick={() => void confirm()}
            style={{ ...hubButtonStyle('ghost', 'md', resetting), color: themeVars.dangerDeep, border: `1px solid ${themeVars.dangerDeep}` }}
          >
            {resetting ? texts.storageIssueBannerResettingLabel : texts.storageIssueBannerResetAllModalConfirm}
          </button>
        </div>
      </div>
    </div>
  );
}
