import { useCallback, useEffect, useRef, useState, type RefCallback } from 'react';

export const MIN_LIST_HEIGHT = 480;
const REMEASURE_MS = 2_000;

// The height of a scrolling list that reaches down to `gapBelow` pixels above the window's bottom
// edge, never less than 480 px. Measured when the list is first shown, on every window resize, every
// two seconds (the blocks above it change height as their data arrives) and whenever `trigger`
// changes, once at once and once more after a 240 ms slide has settled.
export function useListHeight(gapBelow: number, trigger?: unknown): [RefCallback<HTMLElement>, number] {
  const [height, setHeight] = useState(MIN_LIST_HEIGHT);
  const element = useRef<HTMLElement | null>(null);

  const measure = useCallback(() => {
    const node = element.current;
    if (!node) return;
    const top = node.getBoundingClientRect().top;
    setHeight(Math.max(MIN_LIST_HEIGHT, Math.floor(window.innerHeight - top - gapBelow)));
  }, [gapBelow]);

  const ref = useCallback<RefCallback<HTMLElement>>(
    (node) => {
      element.current = node;
      if (node) measure();
    },
    [measure],
  );

  useEffect(() => {
    window.addEventListener('resize', measure);
    const timer = setInterval(measure, REMEASURE_MS);
    return () => {
      window.removeEventListener('resize', measure);
      clearInterval(timer);
    };
  }, [measure]);

  useEffect(() => {
    measure();
    const settled = setTimeout(measure, 260);
    return () => clearTimeout(settled);
  }, [trigger, measure]);

  return [ref, height];
}
