import type { CloudHistoryItem } from '../../bridge/types';
import { formatClockTime12, formatShortDate } from '../../shared/dates';
import { useTexts } from '../../texts/providers';
import { EditableText } from '../components/history_list/editable_text';
import { CopyButton, RemoveButton } from '../components/history_list/row_actions';
import { useRowHover } from '../components/history_list/row_hover';
import { TagCell } from '../components/history_list/tag_cell';
import { themeVars } from '../theme';
import { CLOUD_PROVIDERS } from '../cloud/cloud_models';
import { providerLabel } from '../cloud/provider_texts';

const SHOWN_LINES = 4;

export interface CloudHistoryRowProps {
  item: CloudHistoryItem;
  onTag: (item: CloudHistoryItem, tag: string | null) => void;
  onEdit: (item: CloudHistoryItem, text: string) => void;
  onRemove: (item: CloudHistoryItem) => void;
}

export function CloudHistoryRow({ item, onTag, onEdit, onRemove }: CloudHistoryRowProps) {
  const texts = useTexts();
  const { active, rowProps } = useRowHover();
  const date = new Date(item.ts_unix * 1000);
  return (
    <div
      data-cloud-entry={item.id}
      {...rowProps}
      style={{ display: 'flex', gap: 12, padding: '10px 10px', borderRadius: 10, background: active ? themeVars.hover : 'transparent' }}
    >
      <div style={{ width: 74, flexShrink: 0, display: 'flex', flexDirection: 'column', alignItems: 'flex-start', gap: 5 }}>
        <div style={{ fontSize: 12, color: themeVars.textMuted, lineHeight: 1.35 }}>
          <div>{formatShortDate(date)}</div>
          <div>{formatClockTime12(date)}</div>
        </div>
        <span
          data-provider-dot={item.provider}
          title={providerLabel(item.provider, texts.cloud)}
          style={{ width: 7, height: 7, borderRadius: '50%', background: CLOUD_PROVIDERS.find((look) => look.value === item.provider)?.color ?? 'transparent' }}
        />
        <TagCell tag={item.tag} rowActive={active} onCommit={(tag) => onTag(item, tag)} />
      </div>
      <div style={{ flex: 1, minWidth: 0 }}>
        <div data-cloud-instruction="" style={{ fontSize: 12, color: themeVars.textMuted, marginBottom: 3, overflowWrap: 'anywhere' }}>
          {item.instruction}
        </div>
        <EditableText text={item.text} lines={SHOWN_LINES} onCommit={(text) => onEdit(item, text)} />
        <div data-cloud-usage="" style={{ marginTop: 4, fontSize: 11, color: themeVars.textFaint }}>
          {`${item.model} · ${texts.cloud.cloudTestUsage(item.input_tokens, item.output_tokens)}`}
        </div>
      </div>
      <div style={{ display: 'flex', gap: 2, flexShrink: 0, alignItems: 'flex-start' }}>
        <CopyButton text={item.text} rowActive={active} />
        <RemoveButton title={texts.cloud.historyRemove} rowActive={active} onRemove={() => onRemove(item)} />
      </div>
    </div>
  );
}
