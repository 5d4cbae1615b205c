// The cloud providers and the models the Kovi Cloud page offers for each, with what they cost or
// allow. The core alone knows each provider's default model (`cloud_default_model`).
import type { CloudProvider } from '../../bridge/types';

export type CloudPricing = { kind: 'free' } | { kind: 'paid'; tier: string; perDollar: number };

export interface TokenValue {
  inputTokensPer5: number;
  outputTokensPer5: number;
  emailsPer5: number;
  pdfsPer5: number;
}

export interface RateLimit {
  rpm: number;
  tpmK: number;
  rpd: number;
}

export interface CloudModelInfo {
  id: string;
  name: string;
  pricing: CloudPricing;
  descEn: string;
  descEs: string;
  tokenValue?: TokenValue;
  rateLimit?: RateLimit;
}

const paid = (tier: string, perDollar: number): CloudPricing => ({ kind: 'paid', tier, perDollar });

export const CLOUD_MODELS: Record<CloudProvider, readonly CloudModelInfo[]> = {
  anthropic: [
    {
      id: 'claude-haiku-4-5',
      name: 'Claude Haiku 4.5',
      pricing: paid('$$', 800),
      descEn: "Fastest — Nuvra's Anthropic default",
      descEs: 'El más rápido — el predeterminado de Nuvra para Anthropic',
      tokenValue: { inputTokensPer5: 5_000_000, outputTokensPer5: 1_000_000, emailsPer5: 2_700, pdfsPer5: 750 },
    },
    {
      id: 'claude-sonnet-5',
      name: 'Claude Sonnet 5',
      pricing: paid('$$$', 270),
      descEn: 'Balanced',
      descEs: 'Equilibrado',
      tokenValue: { inputTokensPer5: 1_670_000, outputTokensPer5: 333_000, emailsPer5: 900, pdfsPer5: 250 },
    },
    {
      id: 'claude-opus-5',
      name: 'Claude Opus 5',
      pricing: paid('$$$$', 160),
      descEn: 'Most powerful',
      descEs: 'El más potente',
      tokenValue: { inputTokensPer5: 1_000_000, outputTokensPer5: 200_000, emailsPer5: 550, pdfsPer5: 150 },
    },
  ],
  open_ai: [
    {
      id: 'gpt-5.4-nano',
      name: 'GPT-5.4 Nano',
      pricing: paid('$', 3500),
      descEn: 'Fastest',
      descEs: 'El más rápido',
      tokenValue: { inputTokensPer5: 25_000_000, outputTokensPer5: 4_000_000, emailsPer5: 10_000, pdfsPer5: 3_500 },
    },
    {
      id: 'gpt-5.4-mini',
      name: 'GPT-5.4 Mini',
      pricing: paid('$$', 950),
      descEn: "Balanced — Nuvra's OpenAI default",
      descEs: 'Equilibrado — el predeterminado de Nuvra para OpenAI',
      tokenValue: { inputTokensPer5: 6_670_000, outputTokensPer5: 1_110_000, emailsPer5: 2_500, pdfsPer5: 900 },
    },
    {
      id: 'gpt-5.4',
      name: 'GPT-5.4',
      pricing: paid('$$$', 285),
      descEn: 'Most powerful',
      descEs: 'El más potente',
      tokenValue: { inputTokensPer5: 2_000_000, outputTokensPer5: 333_000, emailsPer5: 850, pdfsPer5: 250 },
    },
  ],
  gemini: [
    {
      id: 'gemini-flash-lite-latest',
      name: 'Gemini Flash-Lite',
      pricing: { kind: 'free' },
      descEn: "Fastest — Nuvra's Gemini default",
      descEs: 'El más rápido — el predeterminado de Nuvra para Gemini',
      rateLimit: { rpm: 15, tpmK: 250, rpd: 500 },
    },
    {
      id: 'gemini-flash-latest',
      name: 'Gemini Flash',
      pricing: { kind: 'free' },
      descEn: 'Most powerful',
      descEs: 'El más potente',
      rateLimit: { rpm: 5, tpmK: 250, rpd: 20 },
    },
  ],
};

export interface ProviderLook {
  value: CloudProvider;
  color: string;
  free: boolean;
}

// Picker order.
export const CLOUD_PROVIDERS: readonly ProviderLook[] = [
  { value: 'gemini', color: '#4E7FFF', free: true },
  { value: 'open_ai', color: '#10A37F', free: false },
  { value: 'anthropic', color: '#C96442', free: false },
];

export function listedModel(provider: CloudProvider, id: string): CloudModelInfo | undefined {
  return CLOUD_MODELS[provider].find((model) => model.id === id);
}

// How a stored model id stands towards a provider: the default (empty), one of its listed models,
// one listed only for another provider, or a custom id.
export type StoredModelKind = 'default' | 'listed' | 'foreign' | 'custom';

export function storedModelKind(provider: CloudProvider, stored: string): StoredModelKind {
  if (stored === '') return 'default';
  if (listedModel(provider, stored)) return 'listed';
  const elsewhere = (Object.keys(CLOUD_MODELS) as CloudProvider[]).some(
    (other) => other !== provider && listedModel(other, stored) !== undefined,
  );
  return elsewhere ? 'foreign' : 'custom';
}

// The value to store for a chosen row: the default model is always stored as the empty string.
export function storedValueForRow(rowId: string, defaultId: string): string {
  return rowId === defaultId ? '' : rowId;
}

// The row marked in the list: the stored model, or the default while nothing is stored.
export function markedRowId(stored: string, defaultId: string): string {
  return stored === '' ? defaultId : stored;
}
