import { useCallback, useEffect, useRef, useState } from 'react';

import { getTasks } from '../../bridge/commands';
import type { TaskItem } from '../../bridge/types';

export const TASKS_POLL_MS = 8_000;

// The task store's list while the page is shown: at once, every eight seconds, and on `reload` after
// each action. Answers that come after the page has gone, or after a newer answer, are dropped.
export function useTaskList(): { tasks: TaskItem[]; reload: () => void } {
  const [tasks, setTasks] = useState<TaskItem[]>([]);
  const live = useRef(true);
  const asked = useRef(0);
  const shown = useRef(0);

  const reload = useCallback(() => {
    const request = ++asked.current;
    void getTasks().then((answer) => {
      if (!live.current || request < shown.current) return;
      shown.current = request;
      setTasks(Array.isArray(answer) ? answer : []);
    });
  }, []);

  useEffect(() => {
    live.current = true;
    reload();
    const timer = setInterval(reload, TASKS_POLL_MS);
    return () => {
      live.current = false;
      clearInterval(timer);
    };
  }, [reload]);

  return { tasks, reload };
}

// Runs a task command and then shows the store's list, whatever the command answered.
export function thenReload(reload: () => void) {
  return (command: Promise<unknown>) => {
    void command.then(reload, reload);
  };
}
