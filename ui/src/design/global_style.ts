// Each page adds one block of global rules to its document head when its script starts; everything
// else is styled inline.

export function appendGlobalStyle(cssText: string): void {
  const style = document.createElement('style');
  style.textContent = cssText;
  document.head.appendChild(style);
}

// Thin scrollbars on a transparent track: the standard properties, and the webview engine's own
// scrollbar parts (8 px, a fully rounded thumb inset by a 2 px transparent border).
export function scrollbarRules(thumb: string, thumbHover: string): string {
  return `
* { scrollbar-width: thin; scrollbar-color: ${thumb} transparent; }
*::-webkit-scrollbar { width: 8px; height: 8px; }
*::-webkit-scrollbar-track { background: transparent; }
*::-webkit-scrollbar-thumb {
  background-color: ${thumb};
  border: 2px solid transparent;
  background-clip: padding-box;
  border-radius: 9999px;
}
*::-webkit-scrollbar-thumb:hover { background-color: ${thumbHover}; }
`;
}
