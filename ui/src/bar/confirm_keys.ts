// Enter on the document confirms the reminder, dictionary and snippet cards while they are shown.
import { useEffect, useRef } from 'react';

export function useEnterConfirms(active: boolean, confirm: () => void): void {
  const latest = useRef(confirm);
  latest.current = confirm;
  useEffect(() => {
    if (!active) return undefined;
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Enter' || event.repeat) return;
      const target = event.target;
      // A plain Enter in a multi-line field adds a line; with Ctrl or Cmd it still confirms.
      if (target instanceof HTMLTextAreaElement && !event.ctrlKey && !event.metaKey) return;
      event.preventDefault();
      latest.current();
    };
    document.addEventListener('keydown', onKey);
    return () => document.removeEventListener('keydown', onKey);
  }, [active]);
}
