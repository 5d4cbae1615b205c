import { useEffect, useState } from 'react';

import { getStats } from '../../bridge/commands';
import { EMPTY_STATS } from '../../bridge/fallbacks';
import type { StatsSummary } from '../../bridge/types';

export const STATS_POLL_MS = 4_000;

// Usage statistics while the component is shown: at once, then every four seconds. An answer that
// arrives after the component has gone is dropped.
export function useStatsPoll(): StatsSummary {
  const [stats, setStats] = useState<StatsSummary>(EMPTY_STATS);
  useEffect(() => {
    let live = true;
    const load = () => {
      void getStats().then((answer) => {
        if (live) setStats(answer);
      });
    };
    load();
    const timer = setInterval(load, STATS_POLL_MS);
    return () => {
      live = false;
      clearInterval(timer);
    };
  }, []);
  return stats;
}
