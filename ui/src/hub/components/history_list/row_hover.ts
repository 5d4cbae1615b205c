import { useState, type FocusEvent } from 'react';

// A list row shows its actions while the pointer is over it, and also while keyboard focus is inside
// it, so that the hidden buttons stay reachable without a mouse. A button focused by a click is not
// counted: after a copy the actions would otherwise stay on a row the pointer has left.
export function useRowHover() {
  const [hovered, setHovered] = useState(false);
  const [focused, setFocused] = useState(false);
  return {
    active: hovered || focused,
    hovered,
    rowProps: {
      onMouseEnter: () => setHovered(true),
      onMouseLeave: () => setHovered(false),
      onFocus: (event: FocusEvent<HTMLElement>) => setFocused(event.target.matches(':focus-visible')),
      onBlur: (event: FocusEvent<HTMLElement>) => {
        if (!event.currentTarget.contains(event.relatedTarget as Node | null)) setFocused(false);
      },
    },
  };
}
