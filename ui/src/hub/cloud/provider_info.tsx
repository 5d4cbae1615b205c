import { openAnthropicUsage, openGeminiRateLimits, openOpenaiUsage } from '../../bridge/commands';
import type { CloudProvider } from '../../bridge/types';
import { useTexts } from '../../texts/providers';
import { themeVars } from '../theme';
import { CLOUD_MODELS } from './cloud_models';
import { LINK_STYLE } from './provider_texts';

// Counts with the grouping of the webview's own locale.
const grouped = (n: number) => n.toLocaleString();

// Free-tier limits for Gemini; what five dollars buy for the two paid providers.
export function ProviderInfo({ provider }: { provider: CloudProvider }) {
  const texts = useTexts().cloud;
  const models = CLOUD_MODELS[provider];

  let title: string;
  let rows: { name: string; lines: string[] }[];
  let caveat: string;
  let link: string;
  let open: () => Promise<void>;
  if (provider === 'gemini') {
    title = texts.geminiRateLimitsTitle;
    rows = models.flatMap((model) =>
      model.rateLimit
        ? [{ name: model.name, lines: [texts.geminiRateLimitsStat(model.rateLimit.rpm, model.rateLimit.tpmK, model.rateLimit.rpd)] }]
        : [],
    );
    caveat = texts.geminiRateLimitsCaveat;
    link = texts.geminiRateLimitsLink;
    open = openGeminiRateLimits;
  } else {
    const openAi = provider === 'open_ai';
    const tokens = openAi ? texts.openAiTokenValueTokens : texts.anthropicTokenValueTokens;
    const tasks = openAi ? texts.openAiTokenValueTasks : texts.anthropicTokenValueTasks;
    title = openAi ? texts.openAiTokenValueTitle : texts.anthropicTokenValueTitle;
    rows = models.flatMap((model) =>
      model.tokenValue
        ? [
            {
              name: model.name,
              lines: [
                tokens(grouped(model.tokenValue.inputTokensPer5), grouped(model.tokenValue.outputTokensPer5)),
                tasks(grouped(model.tokenValue.emailsPer5), grouped(model.tokenValue.pdfsPer5)),
              ],
            },
          ]
        : [],
    );
    caveat = openAi ? texts.openAiTokenValueCaveat : texts.anthropicTokenValueCaveat;
    link = openAi ? texts.openAiTokenValueLink : texts.anthropicTokenValueLink;
    open = openAi ? openOpenaiUsage : openAnthropicUsage;
  }

  return (
    <div data-provider-info={provider}>
      <div style={{ fontSize: 14, fontWeight: 700, color: themeVars.textStrong, marginBottom: 10 }}>{title}</div>
      <div style={{ display: 'flex', flexDirection: 'column', gap: 10 }}>
        {rows.map((row) => (
          <div key={row.name} data-info-row="">
            <div style={{ fontSize: 13, fontWeight: 600, color: themeVars.textBody }}>{row.name}</div>
            {row.lines.map((line) => (
              <div key={line} style={{ fontSize: 12.5, color: themeVars.textMuted }}>
                {line}
              </div>
            ))}
          </div>
        ))}
      </div>
      <div style={{ marginTop: 12, fontSize: 12, color: themeVars.textMuted }}>
        {caveat}{' '}
        <button type="button" onClick={() => void open()} style={LINK_STYLE}>
          {link}
        </button>
      </div>
    </div>
  );
}
