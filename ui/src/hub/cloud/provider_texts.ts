import type { CSSProperties } from 'react';

import type { CloudProvider } from '../../bridge/types';
import type { Texts } from '../../texts/texts';
import { themeVars } from '../theme';

type CloudTexts = Texts['cloud'];

export function providerLabel(provider: CloudProvider, texts: CloudTexts): string {
  if (provider === 'gemini') return texts.cloudProviderGemini;
  if (provider === 'open_ai') return texts.cloudProviderOpenAi;
  return texts.cloudProviderAnthropic;
}

// The site a provider link opens, as its button names it.
export function providerTarget(provider: CloudProvider, texts: CloudTexts): string {
  if (provider === 'gemini') return texts.cloudProviderGeminiOpenTarget;
  if (provider === 'open_ai') return texts.cloudProviderOpenAiOpenTarget;
  return texts.cloudProviderAnthropicOpenTarget;
}

export function providerNote(provider: CloudProvider, texts: CloudTexts): string {
  if (provider === 'gemini') return texts.cloudProviderGeminiNote;
  if (provider === 'open_ai') return texts.cloudProviderOpenAiNote;
  return texts.cloudProviderAnthropicNote;
}

export function modelSub(provider: CloudProvider, texts: CloudTexts): string {
  if (provider === 'gemini') return texts.cloudModelSubGemini;
  if (provider === 'open_ai') return texts.cloudModelSubOpenAi;
  return texts.cloudModelSubAnthropic;
}

// A button that reads as a link.
export const LINK_STYLE: CSSProperties = {
  display: 'inline',
  padding: 0,
  border: 'none',
  background: 'transparent',
  color: themeVars.ctaText,
  fontFamily: 'inherit',
  fontSize: 'inherit',
  fontWeight: 600,
  cursor: 'pointer',
  textAlign: 'left',
};

export const RULE_STYLE: CSSProperties = { border: 'none', borderTop: `1px solid ${themeVars.border}`, margin: '20px 0' };
