import { useLayoutEffect, useRef, useState } from 'react';

export const ENTRY_FONT_SIZE = 13.5;
export const ENTRY_WEIGHT = 500;
export const SELECTED_ENTRY_WEIGHT = 600;

// The width of `text` at the selected entry's weight, in the font the label resolves to.
function selectedWidth(label: HTMLElement, text: string, fontSize: number): number {
  const context = document.createElement('canvas').getContext('2d');
  if (!context) return 0;
  context.font = `${SELECTED_ENTRY_WEIGHT} ${fontSize}px ${getComputedStyle(label).fontFamily}`;
  return context.measureText(text).width;
}

// A sidebar entry's label on one line. Its size is chosen for the selected entry's bolder weight
// whether or not the entry is selected, so selecting it never changes the sidebar's layout; a label
// too long for the entry at the usual size (a long translation in a wide system font) is set just
// small enough to fit.
export function SidebarLabel({ text, selected }: { text: string; selected: boolean }) {
  const label = useRef<HTMLSpanElement>(null);
  const [fontSize, setFontSize] = useState(ENTRY_FONT_SIZE);
  useLayoutEffect(() => {
    const element = label.current;
    if (!element) return;
    const needed = selectedWidth(element, text, ENTRY_FONT_SIZE);
    const room = element.getBoundingClientRect().width;
    const fitted = needed > room && room > 0 ? Math.floor((ENTRY_FONT_SIZE * room * 10) / needed) / 10 : ENTRY_FONT_SIZE;
    setFontSize(fitted);
  }, [text]);
  return (
    <span
      ref={label}
      style={{
        flex: 1,
        minWidth: 0,
        whiteSpace: 'nowrap',
        fontSize,
        fontWeight: selected ? SELECTED_ENTRY_WEIGHT : ENTRY_WEIGHT,
      }}
    >
      {text}
    </span>
  );
}
