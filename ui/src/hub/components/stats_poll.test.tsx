// @vitest-environment jsdom
import { act } from 'react';
import { createRoot } from 'react-dom/client';
import { afterEach, expect, it, vi } from 'vitest';

import { EMPTY_STATS } from '../../bridge/fallbacks';
import type { StatsSummary } from '../../bridge/types';
import { STATS_POLL_MS, useStatsPoll } from './stats_poll';

const bridge = vi.hoisted(() => ({ getStats: vi.fn() }));
vi.mock('../../bridge/commands', () => bridge);

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

afterEach(() => {
  vi.useRealTimers();
  bridge.getStats.mockReset();
});

it('asks at once and every four seconds while shown, and drops an answer that comes too late', async () => {
  vi.useFakeTimers();
  const seen: StatsSummary[] = [];
  function Probe() {
    seen.push(useStatsPoll());
    return null;
  }
  let answer!: (stats: StatsSummary) => void;
  bridge.getStats.mockImplementation(() => new Promise<StatsSummary>((resolve) => (answer = resolve)));

  const root = createRoot(document.createElement('div'));
  await act(async () => root.render(<Probe />));
  expect(bridge.getStats).toHaveBeenCalledTimes(1);
  expect(seen.at(-1)).toBe(EMPTY_STATS);
  await act(async () => answer({ ...EMPTY_STATS, total_words: 12 }));
  expect(seen.at(-1)!.total_words).toBe(12);

  await act(async () => vi.advanceTimersByTime(STATS_POLL_MS));
  expect(bridge.getStats).toHaveBeenCalledTimes(2);
  const renders = seen.length;
  act(() => root.unmount());
  await act(async () => answer({ ...EMPTY_STATS, total_words: 99 }));
  await act(async () => vi.advanceTimersByTime(STATS_POLL_MS * 3));
  expect(bridge.getStats).toHaveBeenCalledTimes(2);
  expect(seen).toHaveLength(renders);
});
