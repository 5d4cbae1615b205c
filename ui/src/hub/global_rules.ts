import { appendGlobalStyle, scrollbarRules } from '../design/global_style';

// The scrollbar follows light and dark through the theme's border properties, never the accent.
export const hubGlobalRules = `
html, body, #root { margin: 0; height: 100%; }
*, *::before, *::after { box-sizing: border-box; }
button:focus, button:focus-visible { outline: none; }
${scrollbarRules('var(--nuvra-border)', 'var(--nuvra-border-strong)')}`;

export function appendHubGlobalRules(): void {
  appendGlobalStyle(hubGlobalRules);
}
