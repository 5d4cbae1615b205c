import { useCallback, useEffect, useRef, useState } from 'react';

import { deleteHistoryEntry, getHistory, getTags, getTasks, setHistoryTag, setHistoryText, setTaskDone } from '../../bridge/commands';
import { HISTORY_PAGE_SIZE } from '../../bridge/fallbacks';
import type { HistoryEntry, TaskItem } from '../../bridge/types';
import { useTexts } from '../../texts/providers';
import { listOrEmpty, mayHaveMore, needsWholeHistory, useLatestReads, WHOLE_HISTORY_LIMIT } from '../components/history_list/paging';
import { useStatsPoll } from '../components/stats_poll';
import type { RequestedHistory } from '../page_context';
import { themeVars } from '../theme';
import { HistoryCard } from './history_card';
import { NO_FILTERS, type HistoryFilters } from './history_filter';
import { TasksStrip } from './tasks_strip';
import { TodayBanner } from './today_banner';

const POLL_MS = 8_000;

export interface HomePageProps {
  displayName: string;
  onOpenTasks: () => void;
  // The last history the bar asked to open; a new object for every request.
  requestedTag: RequestedHistory | null;
}

function filtersFor(request: RequestedHistory | null): HistoryFilters {
  return { search: request?.query ?? '', ...NO_FILTERS, tag: request?.tag ?? '' };
}

export function HomePage({ displayName, onOpenTasks, requestedTag }: HomePageProps) {
  const texts = useTexts().home;
  const stats = useStatsPoll();
  const [history, setHistory] = useState<HistoryEntry[] | null>(null);
  const [allTags, setAllTags] = useState<string[]>([]);
  const [tasks, setTasks] = useState<TaskItem[]>([]);
  const [limit, setLimit] = useState(HISTORY_PAGE_SIZE);
  const [loadingMore, setLoadingMore] = useState(false);
  const [filters, setFilters] = useState<HistoryFilters>(() => filtersFor(requestedTag));

  const historyReads = useLatestReads<HistoryEntry[]>();
  const tagReads = useLatestReads<string[]>();
  const taskReads = useLatestReads<TaskItem[]>();

  const readHistory = useCallback(
    (count: number) => historyReads.read(getHistory(count), (answer) => setHistory(listOrEmpty(answer))),
    [historyReads],
  );
  const readTags = useCallback(() => void tagReads.read(getTags(), (answer) => setAllTags(listOrEmpty(answer))), [tagReads]);
  const readTasks = useCallback(() => void taskReads.read(getTasks(), (answer) => setTasks(listOrEmpty(answer))), [taskReads]);

  // Everything at once and then every eight seconds; a new limit starts the cycle over.
  useEffect(() => {
    const load = () => {
      void readHistory(limit);
      readTags();
      readTasks();
    };
    load();
    const timer = setInterval(load, POLL_MS);
    return () => clearInterval(timer);
  }, [limit, readHistory, readTags, readTasks]);

  // A request from the bar replaces the tag filter and the search text each time one arrives; the
  // first one is already in the initial filters.
  const applied = useRef(requestedTag);
  useEffect(() => {
    if (requestedTag === applied.current) return;
    applied.current = requestedTag;
    if (requestedTag) setFilters((current) => ({ ...current, tag: requestedTag.tag ?? '', search: requestedTag.query ?? '' }));
  }, [requestedTag]);

  // Searching or filtering by tag covers the whole history, not just the loaded pages.
  const narrowing = filters.tag !== '' || filters.search.trim() !== '';
  const loadingWhole = useRef(false);
  useEffect(() => {
    if (loadingWhole.current || !needsWholeHistory(history, limit, narrowing)) return;
    loadingWhole.current = true;
    void readHistory(WHOLE_HISTORY_LIMIT).then(() => {
      loadingWhole.current = false;
      if (historyReads.isLive()) setLimit(WHOLE_HISTORY_LIMIT);
    });
  }, [history, limit, narrowing, readHistory, historyReads]);

  const loadMore = () => {
    const next = limit + HISTORY_PAGE_SIZE;
    setLoadingMore(true);
    void readHistory(next).then(() => {
      if (!historyReads.isLive()) return;
      // A whole-history load that answered first stays: the list never shrinks back to a page.
      setLimit((current) => Math.max(current, next));
      setLoadingMore(false);
    });
  };

  // After an edit the list comes back from the core rather than being patched here.
  const afterAction = (action: Promise<void>) => {
    void action.then(() => {
      void readHistory(limit);
      readTags();
    });
  };

  const name = displayName.trim();
  return (
    <div data-home-page="" style={{ display: 'flex', flexDirection: 'column', gap: 18, maxWidth: 1400 }}>
      <h1 style={{ margin: 0, fontSize: 32, fontWeight: 600, letterSpacing: -0.5, color: themeVars.textStrong }}>
        {name === '' ? texts.welcomeBackPlain : texts.welcomeBack(name)}
      </h1>
      <TodayBanner stats={stats} />
      <TasksStrip
        tasks={tasks}
        onOpenTasks={onOpenTasks}
        onDone={(id) => void setTaskDone(id, true).then(readTasks)}
      />
      <HistoryCard
        history={history}
        allTags={allTags}
        filters={filters}
        onFilters={setFilters}
        hasMore={mayHaveMore(history, limit)}
        loadingMore={loadingMore}
        onLoadMore={loadMore}
        onTag={(entry, tag) => afterAction(setHistoryTag(entry.ts_unix, entry.text, tag))}
        onEdit={(entry, text) => afterAction(setHistoryText(entry.ts_unix, entry.text, text))}
        onRemove={(entry) => afterAction(deleteHistoryEntry(entry.ts_unix, entry.text))}
      />
    </div>
  );
}
