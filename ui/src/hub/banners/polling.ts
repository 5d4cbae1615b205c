import { useEffect, useState } from 'react';

// Asks `load` when the component is drawn and every `periodMs` (and on every window focus when
// asked); keeps the last answer. Answers after the component has gone are dropped. Undefined until
// the first answer.
export function usePolled<T>(load: () => Promise<T>, periodMs: number, onFocus = false): T | undefined {
  const [value, setValue] = useState<T | undefined>(undefined);
  useEffect(() => {
    let live = true;
    const ask = () => {
      load().then(
        (answer) => {
          if (live) setValue(answer);
        },
        () => {
          // A failed poll keeps the last answer.
        },
      );
    };
    ask();
    const timer = setInterval(ask, periodMs);
    if (onFocus) window.addEventListener('focus', ask);
    return () => {
      live = false;
      clearInterval(timer);
      if (onFocus) window.removeEventListener('focus', ask);
    };
    // The loader is fixed for the banner's life.
  }, [periodMs, onFocus]);
  return value;
}
