import { useMemo, useState } from 'react';

import type { HistoryEntry } from '../../bridge/types';
import { appDisplayName } from '../../shared/app_names';
import { lengthBucketLabels, type LengthBucket } from '../../shared/length_buckets';
import { useLanguage, useTexts } from '../../texts/providers';
import { Card } from '../components/card';
import {
  ClearFiltersButton,
  FilterButton,
  FilterSelect,
  ListNote,
  LoadMoreButton,
  SearchField,
  SlidingPanel,
} from '../components/history_list/controls';
import { useListHeight } from '../components/history_list/list_height';
import { SegmentedControl } from '../components/segmented_control';
import { themeVars } from '../theme';
import { activeFilterCount, filterHistory, groupByDay, historyApps, NO_FILTERS, type HistoryFilters, type Period } from './history_filter';
import { HistoryRow } from './history_row';

const GAP_BELOW_LIST = 36;
const LENGTHS: readonly LengthBucket[] = ['short', 'medium', 'long'];

export interface HistoryCardProps {
  history: HistoryEntry[] | null;
  allTags: readonly string[];
  filters: HistoryFilters;
  onFilters: (update: (current: HistoryFilters) => HistoryFilters) => void;
  hasMore: boolean;
  loadingMore: boolean;
  onLoadMore: () => void;
  onTag: (entry: HistoryEntry, tag: string | null) => void;
  onEdit: (entry: HistoryEntry, text: string) => void;
  onRemove: (entry: HistoryEntry) => void;
}

export function HistoryCard(props: HistoryCardProps) {
  const { history, allTags, filters, onFilters } = props;
  const texts = useTexts().home;
  const language = useLanguage();
  const [panelOpen, setPanelOpen] = useState(false);
  const [listRef, listHeight] = useListHeight(GAP_BELOW_LIST);
  const activeCount = activeFilterCount(filters);
  const set = (change: Partial<HistoryFilters>) => onFilters((current) => ({ ...current, ...change }));

  const now = new Date();
  const shown = useMemo(() => (history ? filterHistory(history, filters, new Date()) : []), [history, filters]);
  const apps = useMemo(() => (history ? historyApps(history) : []), [history]);
  const lengthLabels = lengthBucketLabels(language);

  const periodOptions = [
    { value: 'today' as const, label: texts.today },
    { value: 'week' as const, label: texts.thisWeek },
    { value: 'month' as const, label: texts.thisMonth },
  ];

  let body;
  if (history === null) {
    body = null;
  } else if (history.length === 0) {
    body = <ListNote>{texts.emptyHistory}</ListNote>;
  } else if (shown.length === 0) {
    const query = filters.search.trim();
    body = <ListNote>{query !== '' ? texts.noMatchesQuery(filters.search) : texts.noMatchesFilters}</ListNote>;
  } else {
    body = (
      <>
        {groupByDay(shown, now, language).map((group) => (
          <section key={group.key} data-day-group={group.label}>
            <div
              style={{
                fontSize: 12,
                fontWeight: 600,
                color: themeVars.textMuted,
                padding: '12px 10px 4px',
              }}
            >
              {group.label}
            </div>
            {entryKeys(group.entries).map(([key, entry]) => (
              <HistoryRow
                key={key}
                entry={entry}
                allTags={allTags}
                onTag={props.onTag}
                onEdit={props.onEdit}
                onRemove={props.onRemove}
              />
            ))}
          </section>
        ))}
        {props.hasMore && <LoadMoreButton loading={props.loadingMore} onClick={props.onLoadMore} />}
      </>
    );
  }

  return (
    <Card padding="18px 18px 12px">
      <div style={{ display: 'flex', alignItems: 'center', gap: 12, flexWrap: 'wrap' }}>
        <h2 style={{ margin: 0, flex: '1 0 auto', fontSize: 16, fontWeight: 600, color: themeVars.textStrong }}>{texts.dictationHistory}</h2>
        <SearchField value={filters.search} onChange={(search) => set({ search })} />
        <FilterButton
          activeCount={activeCount}
          open={panelOpen}
          highlighted={activeCount > 0}
          onToggle={() => setPanelOpen((open) => !open)}
        />
      </div>
      <SlidingPanel open={panelOpen}>
        <SegmentedControl<Period>
          options={periodOptions}
          value={filters.period}
          // The chosen period again goes back to all time.
          onChange={(period) => set({ period: period === filters.period ? 'all' : period })}
        />
        <FilterSelect
          name="app"
          value={filters.app}
          onChange={(app) => set({ app })}
          options={[{ value: '', label: texts.anyApp }, ...apps.map((app) => ({ value: app, label: appDisplayName(app) }))]}
        />
        <FilterSelect
          name="length"
          value={filters.length}
          onChange={(length) => set({ length: length as LengthBucket | '' })}
          options={[{ value: '', label: texts.anyLength }, ...LENGTHS.map((bucket) => ({ value: bucket, label: lengthLabels[bucket] }))]}
        />
        <FilterSelect
          name="tag"
          value={filters.tag}
          onChange={(tag) => set({ tag })}
          options={[{ value: '', label: texts.anyTag }, ...tagChoices(allTags, filters.tag).map((tag) => ({ value: tag, label: tag }))]}
        />
        {activeCount > 0 && <ClearFiltersButton onClick={() => set({ ...NO_FILTERS })} />}
      </SlidingPanel>
      <div ref={listRef} data-history-list="" style={{ height: listHeight, overflowY: 'auto', marginTop: 10, marginRight: -8, paddingRight: 4 }}>
        {body}
      </div>
    </Card>
  );
}

// A tag asked for by the bar may not be among the stored tags; the select still shows it.
function tagChoices(allTags: readonly string[], chosen: string): readonly string[] {
  return chosen === '' || allTags.includes(chosen) ? allTags : [...allTags, chosen];
}

// Rows are keyed by what identifies an entry (its time and text), so an open editor stays with its
// entry when a poll brings new dictations above it; a repeated pair gets a running number.
function entryKeys(entries: readonly HistoryEntry[]): [string, HistoryEntry][] {
  const seen = new Map<string, number>();
  return entries.map((entry) => {
    const base = `${entry.ts_unix}:${entry.text}`;
    const count = seen.get(base) ?? 0;
    seen.set(base, count + 1);
    return [count === 0 ? base : `${base}#${count}`, entry];
  });
}
