import { useEffect, useRef } from 'react';

// False once the component has gone, so a late answer touches nothing of it.
export function useLiveFlag() {
  const live = useRef(true);
  useEffect(() => {
    live.current = true;
    return () => {
      live.current = false;
    };
  }, []);
  return live;
}
