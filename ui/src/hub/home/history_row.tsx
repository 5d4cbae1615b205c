import type { HistoryEntry } from '../../bridge/types';
import { Icon } from '../../design/icons';
import { appDisplayName } from '../../shared/app_names';
import { formatClockTime12, formatShortDate } from '../../shared/dates';
import { useTexts } from '../../texts/providers';
import { EditableText } from '../components/history_list/editable_text';
import { CopyButton, RemoveButton } from '../components/history_list/row_actions';
import { useRowHover } from '../components/history_list/row_hover';
import { TagCell } from '../components/history_list/tag_cell';
import { themeVars } from '../theme';

// The id of the tag suggestions; one editor is open at a time, and it carries the list.
export const TAG_OPTIONS_ID = 'kovi-tag-options';
const SHOWN_LINES = 6;

export interface HistoryRowProps {
  entry: HistoryEntry;
  allTags: readonly string[];
  onTag: (entry: HistoryEntry, tag: string | null) => void;
  onEdit: (entry: HistoryEntry, text: string) => void;
  onRemove: (entry: HistoryEntry) => void;
}

export function HistoryRow({ entry, allTags, onTag, onEdit, onRemove }: HistoryRowProps) {
  const texts = useTexts().home;
  const { active, rowProps } = useRowHover();
  const date = new Date(entry.ts_unix * 1000);
  const foot = entry.cloud_instruction
    ? texts.cloudResultHint(entry.cloud_instruction)
    : entry.app
      ? appDisplayName(entry.app)
      : null;
  return (
    <div
      data-history-entry={entry.ts_unix}
      {...rowProps}
      style={{
        display: 'flex',
        gap: 12,
        padding: '10px 10px',
        borderRadius: 10,
        background: active ? themeVars.hover : 'transparent',
      }}
    >
      <div style={{ width: 74, flexShrink: 0, display: 'flex', flexDirection: 'column', alignItems: 'flex-start', gap: 4 }}>
        <div style={{ fontSize: 12, color: themeVars.textMuted, lineHeight: 1.35 }}>
          <div>{formatShortDate(date)}</div>
          <div>{formatClockTime12(date)}</div>
        </div>
        {(entry.clip || entry.cloud_instruction) && (
          <div style={{ display: 'flex', gap: 6 }}>
            {entry.clip && (
              <span data-clip-mark="" title={texts.clippedHint} style={{ display: 'flex', color: themeVars.textMuted }}>
                <Icon name="clip" size={12} />
              </span>
            )}
            {entry.cloud_instruction && (
              <span data-cloud-mark="" title={texts.cloudResultHint(entry.cloud_instruction)} style={{ display: 'flex', color: themeVars.accent }}>
                <Icon name="cloud" size={12} />
              </span>
            )}
          </div>
        )}
        <TagCell
          tag={entry.tag}
          rowActive={active}
          onCommit={(tag) => onTag(entry, tag)}
          suggestions={allTags}
          suggestionsId={TAG_OPTIONS_ID}
        />
      </div>
      <div style={{ flex: 1, minWidth: 0 }}>
        <EditableText text={entry.text} lines={SHOWN_LINES} onCommit={(text) => onEdit(entry, text)} />
        {foot !== null && (
          <div
            data-entry-foot=""
            style={{ marginTop: 4, fontSize: 11, color: entry.cloud_instruction ? themeVars.accent : themeVars.textMuted }}
          >
            {foot}
          </div>
        )}
      </div>
      <div style={{ display: 'flex', gap: 2, flexShrink: 0, alignItems: 'flex-start' }}>
        <CopyButton text={entry.text} rowActive={active} />
        <RemoveButton title={texts.remove} rowActive={active} onRemove={() => onRemove(entry)} />
      </div>
    </div>
  );
}
