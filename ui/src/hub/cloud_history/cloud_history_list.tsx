// The last card of the Kovi Cloud page: the answered cloud instructions, newest first, with search,
// provider and tag filters, paging by 50, and per answer its tag, its text, copying and removal.
import { useCallback, useEffect, useMemo, useState } from 'react';

import { deleteCloudHistoryEntry, getCloudHistory, setCloudHistoryTag, setCloudHistoryText } from '../../bridge/commands';
import { CLOUD_HISTORY_PAGE_SIZE } from '../../bridge/fallbacks';
import type { CloudHistoryItem, CloudProvider } from '../../bridge/types';
import { useTexts } from '../../texts/providers';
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
import { listOrEmpty, mayHaveMore, needsWholeHistory, useLatestReads, WHOLE_HISTORY_LIMIT } from '../components/history_list/paging';
import { SegmentedControl } from '../components/segmented_control';
import { themeVars } from '../theme';
import { activeCloudFilterCount, cloudHistoryTags, filterCloudHistory, type CloudHistoryFilters } from './cloud_history_filter';
import { CloudHistoryRow } from './cloud_history_row';
import { CLOUD_PROVIDERS } from '../cloud/cloud_models';
import { providerLabel } from '../cloud/provider_texts';

const GAP_BELOW_LIST = 18;
const NO_FILTERS: CloudHistoryFilters = { search: '', provider: 'all', tag: '' };

export function CloudHistoryList() {
  const texts = useTexts();
  const [items, setItems] = useState<CloudHistoryItem[] | null>(null);
  const [limit, setLimit] = useState(CLOUD_HISTORY_PAGE_SIZE);
  const [loading, setLoading] = useState(false);
  const [filters, setFilters] = useState<CloudHistoryFilters>(NO_FILTERS);
  const [panelOpen, setPanelOpen] = useState(false);
  const [listRef, listHeight] = useListHeight(GAP_BELOW_LIST, panelOpen);
  const reads = useLatestReads<CloudHistoryItem[]>();

  const readList = useCallback(
    (count: number) => reads.read(getCloudHistory(count), (answer) => setItems(listOrEmpty(answer))),
    [reads],
  );

  // Read when shown and whenever the limit changes; nothing is polled.
  useEffect(() => {
    void readList(limit).then(() => {
      if (reads.isLive()) setLoading(false);
    });
  }, [limit, readList, reads]);

  // Searching or filtering covers the whole history: the limit goes to the whole history and stays.
  const activeCount = activeCloudFilterCount(filters);
  const narrowing = filters.search !== '' || activeCount > 0;
  useEffect(() => {
    if (needsWholeHistory(items, limit, narrowing)) setLimit(WHOLE_HISTORY_LIMIT);
  }, [items, limit, narrowing]);

  const loadMore = () => {
    setLoading(true);
    setLimit((current) => current + CLOUD_HISTORY_PAGE_SIZE);
  };

  const afterAction = (action: Promise<void>) => {
    void action.then(() => readList(limit));
  };

  const shown = useMemo(() => (items ? filterCloudHistory(items, filters) : []), [items, filters]);
  const tags = useMemo(() => (items ? cloudHistoryTags(items) : []), [items]);
  const set = (change: Partial<CloudHistoryFilters>) => setFilters((current) => ({ ...current, ...change }));

  let body;
  if (items === null) {
    body = null;
  } else if (items.length === 0) {
    body = <ListNote>{texts.cloud.historyEmpty}</ListNote>;
  } else if (shown.length === 0) {
    body = (
      <ListNote>{filters.search !== '' ? texts.cloud.historyNoMatchesQuery(filters.search) : texts.cloud.historyNoMatchesFilter}</ListNote>
    );
  } else {
    body = (
      <>
        {shown.map((item) => (
          <CloudHistoryRow
            key={item.id}
            item={item}
            onTag={(entry, tag) => afterAction(setCloudHistoryTag(entry.id, tag))}
            onEdit={(entry, text) => afterAction(setCloudHistoryText(entry.id, text))}
            onRemove={(entry) => afterAction(deleteCloudHistoryEntry(entry.id))}
          />
        ))}
        {mayHaveMore(items, limit) && <LoadMoreButton loading={loading} onClick={loadMore} />}
      </>
    );
  }

  const providerOptions: { value: CloudProvider | 'all'; label: string }[] = [
    { value: 'all', label: texts.cloud.historyFilterAll },
    ...CLOUD_PROVIDERS.map(({ value }) => ({ value, label: providerLabel(value, texts.cloud) })),
  ];

  return (
    <Card padding="18px 18px 12px">
      <div data-cloud-history="" style={{ display: 'flex', alignItems: 'center', gap: 12, flexWrap: 'wrap', minHeight: 34 }}>
        <h2
          style={{
            margin: 0,
            flex: '1 0 auto',
            fontSize: 12,
            fontWeight: 700,
            letterSpacing: 0.6,
            textTransform: 'uppercase',
            color: themeVars.textMuted,
          }}
        >
          {texts.cloud.historyHeading}
        </h2>
        {items !== null && items.length > 0 && (
          <>
            <SearchField value={filters.search} onChange={(search) => set({ search })} />
            <FilterButton
              activeCount={activeCount}
              open={panelOpen}
              highlighted={panelOpen || activeCount > 0}
              onToggle={() => setPanelOpen((open) => !open)}
            />
          </>
        )}
      </div>
      <SlidingPanel open={panelOpen}>
        {tags.length > 0 && (
          <FilterSelect
            name="tag"
            value={filters.tag}
            onChange={(tag) => set({ tag })}
            options={[{ value: '', label: texts.home.anyTag }, ...tags.map((tag) => ({ value: tag, label: tag }))]}
          />
        )}
        <SegmentedControl<CloudProvider | 'all'> options={providerOptions} value={filters.provider} onChange={(provider) => set({ provider })} />
        {activeCount > 0 && <ClearFiltersButton onClick={() => set({ provider: 'all', tag: '' })} />}
      </SlidingPanel>
      <div ref={listRef} data-cloud-history-list="" style={{ height: listHeight, overflowY: 'auto', marginTop: 10, marginRight: -8, paddingRight: 4 }}>
        {body}
      </div>
    </Card>
  );
}
