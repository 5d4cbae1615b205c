import type { ReactNode } from 'react';

import { downloadModel, forceRedownloadModel } from '../../bridge/commands';
import type { ModelDownloadStatus, ModelKind } from '../../bridge/types';
import { tokenColors } from '../../design/tokens';
import { useTexts } from '../../texts/providers';
import { themeVars } from '../theme';
import { downloadPercent, formatByteSize } from './byte_size';
import { HubButton } from './hub_button';
import { useModelStatus } from './model_status';

export interface ModelDownloadRowProps {
  kind: ModelKind;
  // Replaces the row's own download or re-download command.
  onDownload?: () => void;
  // No buttons at all (the onboarding shows progress only).
  hideAction?: boolean;
}

export function ModelDownloadRow({ kind, onDownload, hideAction = false }: ModelDownloadRowProps) {
  const status = useModelStatus(kind);
  return <ModelDownloadRowView kind={kind} status={status} onDownload={onDownload} hideAction={hideAction} />;
}

export function ModelDownloadRowView({
  kind,
  status,
  onDownload,
  hideAction = false,
}: ModelDownloadRowProps & { status: ModelDownloadStatus | undefined }) {
  const texts = useTexts().downloader;
  if (!status || (status.exists && !status.corrupted)) return null;

  const act = () => {
    if (onDownload) onDownload();
    else if (status.corrupted) void forceRedownloadModel(kind);
    else void downloadModel(kind);
  };
  const line = (text: ReactNode, color: string, button: ReactNode) => (
    <div data-model-row={kind} style={{ display: 'flex', alignItems: 'center', gap: 10, fontSize: 12.5 }}>
      <span style={{ flex: 1, color }}>{text}</span>
      {!hideAction && button}
    </div>
  );

  if (status.corrupted) {
    return line(texts.corrupted, tokenColors.error, <HubButton variant="ghost" size="sm" onClick={act}>{texts.redownload}</HubButton>);
  }
  if (status.downloading) {
    const percent = downloadPercent(status.bytes_downloaded, status.total_bytes);
    return (
      <div data-model-row={kind} style={{ fontSize: 12.5, color: themeVars.textMuted }}>
        <div style={{ display: 'flex', gap: 10, marginBottom: 6 }}>
          <span style={{ flex: 1 }}>{percent > 0 ? texts.downloading : texts.queued}</span>
          {percent > 0 && (
            <span style={{ fontVariantNumeric: 'tabular-nums' }}>
              {formatByteSize(status.bytes_downloaded)} / {formatByteSize(status.total_bytes)}
            </span>
          )}
        </div>
        <div style={{ height: 6, borderRadius: 3, background: themeVars.track, overflow: 'hidden' }}>
          <div
            role="progressbar"
            aria-valuemin={0}
            aria-valuemax={100}
            aria-valuenow={Math.round(percent)}
            style={{ width: `${percent}%`, height: '100%', borderRadius: 3, background: themeVars.accent, transition: 'width 200ms ease' }}
          />
        </div>
      </div>
    );
  }
  if (status.error) {
    return line(texts.failed, tokenColors.error, <HubButton variant="ghost" size="sm" onClick={act}>{texts.retry}</HubButton>);
  }
  if (hideAction) return null;
  return line(
    null,
    themeVars.textMuted,
    <HubButton variant="soft" size="sm" onClick={act}>
      {texts.download} ({formatByteSize(status.total_bytes)})
    </HubButton>,
  );
}
