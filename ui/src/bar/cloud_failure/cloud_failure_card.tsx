// A failed cloud instruction: its message, and a retry while the request is parked, or the way to the
// cloud settings when only they can help.
import { useState } from 'react';

import { dismissCloudAction, openHubAtPage, retryCloudInstruction } from '../../bridge/commands';
import type { FlowbarCloudFailure } from '../../bridge/types';
import { tokenColors, tokenSurfaces } from '../../design/tokens';
import { useBarTexts } from '../../texts/bar_texts';
import { useCardShell, useEscapeAction, useReportHeight, type CardProps } from '../card_context';
import { ActionButton, CardColumn, CardFooter, CardHeader, FONT, TextButton } from '../pieces';
import { cloudFailureHeight, cloudFailureText } from './cloud_failure_height';

export function CloudFailureCard({ payload, opening, visible, close }: CardProps<FlowbarCloudFailure>) {
  const texts = useBarTexts();
  const { accent } = useCardShell();
  const [retrying, setRetrying] = useState(false);
  const message = cloudFailureText(payload.code, texts);
  useReportHeight(opening, cloudFailureHeight(message));

  const dismiss = () => {
    if (typeof payload.retry_id === 'number') void dismissCloudAction(payload.retry_id);
    close();
  };
  useEscapeAction(visible, dismiss);

  return (
    <CardColumn>
      <CardHeader
        orb
        orbThinking={retrying}
        label={texts.overlay.cloudFailureHeading}
        colour={tokenColors.error}
        glow={tokenSurfaces.errorBorder}
      />
      <div style={{ flex: 1, minHeight: 0, overflowY: 'auto', fontSize: FONT.body, lineHeight: 1.4, userSelect: 'text' }}>
        {message}
      </div>
      <CardFooter>
        <TextButton onClick={dismiss}>{texts.cloudErrors.dismiss}</TextButton>
        {typeof payload.retry_id === 'number' ? (
          <ActionButton
            accent={accent}
            icon="redo"
            disabled={retrying}
            onClick={() => {
              if (retrying || typeof payload.retry_id !== 'number') return;
              setRetrying(true);
              void retryCloudInstruction(payload.retry_id);
            }}
          >
            {texts.cloudErrors.retry}
          </ActionButton>
        ) : payload.needs_settings === true ? (
          <ActionButton
            accent={accent}
            icon="settings"
            onClick={() => {
              dismiss();
              void openHubAtPage('cloud');
            }}
          >
            {texts.cloudErrors.openSettings}
          </ActionButton>
        ) : null}
      </CardFooter>
    </CardColumn>
  );
}
