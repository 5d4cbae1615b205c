import { useEffect, useState } from 'react';

import { getDownloadStatus } from '../../bridge/commands';
import { holdSubscriptions, onDownloadProgress } from '../../bridge/events';
import type { ModelDownloadStatus, ModelKind } from '../../bridge/types';

// Undefined while unknown: before the first answer, and when the core lists no such model.
export type ModelStatusWatch = ModelDownloadStatus | undefined;

// One catalogue model's download status: the core's list once, then every progress event of that
// model. An event that arrives before the list answers is newer than the list, so the list then
// leaves it in place.
export function useModelStatus(kind: ModelKind): ModelStatusWatch {
  const [status, setStatus] = useState<ModelStatusWatch>(undefined);
  useEffect(() => {
    let live = true;
    let heardEvent = false;
    setStatus(undefined);
    const release = holdSubscriptions([
      onDownloadProgress((next) => {
        if (!live || next.kind !== kind) return;
        heardEvent = true;
        setStatus(next);
      }),
    ]);
    void getDownloadStatus().then((list) => {
      if (!live || heardEvent) return;
      const entry = Array.isArray(list) ? list.find((item) => item?.kind === kind) : undefined;
      if (entry) setStatus(entry);
    });
    return () => {
      live = false;
      release();
    };
  }, [kind]);
  return status;
}

// A model is missing when it is neither on disk nor there but damaged.
export function isModelMissing(status: ModelDownloadStatus): boolean {
  return !status.exists && !status.corrupted;
}
