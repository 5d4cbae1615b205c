import { useEffect, useRef, useState } from 'react';

import { dismissCloudAction, retryCloudAction, runCloudAction } from '../../bridge/commands';
import type { CloudActionResult, CloudProvider } from '../../bridge/types';
import { useTexts } from '../../texts/providers';
import { HubButton } from '../components/hub_button';
import { StatusDot } from '../components/status_dot';
import { themeVars } from '../theme';

// The fixed test request; the core sends it to the saved provider and model.
export const CONNECTION_TEST_PROMPT = 'Reply with the single word: OK';

const FAILURE_LABELS = new Set(['retry', 'openSettings', 'dismiss', 'truncated']);

// The message of a failure code; nothing for a code without one (the section's labels are no codes).
export function failureText(messages: Record<string, string>, code: string): string {
  if (FAILURE_LABELS.has(code) || !Object.hasOwn(messages, code)) return '';
  return messages[code] ?? '';
}

// A one-word request that shows whether the saved key works. Drawn for one provider: the setup block
// is replaced when the provider changes, and an answer that comes back after that is dropped.
export function ConnectionTest({ provider, beforeSend }: { provider: CloudProvider; beforeSend?: () => void }) {
  const texts = useTexts();
  const [result, setResult] = useState<CloudActionResult | null>(null);
  const [running, setRunning] = useState(false);
  const live = useRef(true);
  // The request in flight; a second press does nothing until it has answered.
  const runningNow = useRef(false);

  useEffect(() => {
    live.current = true;
    return () => {
      live.current = false;
    };
  }, []);

  const send = (request: () => Promise<CloudActionResult>) => {
    if (runningNow.current) return;
    // The core reads the provider and model from the saved settings: a model id still being typed
    // is saved first.
    beforeSend?.();
    runningNow.current = true;
    setRunning(true);
    void request().then((answer) => {
      runningNow.current = false;
      if (!live.current) return;
      setRunning(false);
      setResult(answer);
    });
  };

  const run = () => send(() => runCloudAction(CONNECTION_TEST_PROMPT, null, null));

  const retry = () => {
    if (result?.status !== 'failed' || result.retry_id === null) return;
    const id = result.retry_id;
    send(() => retryCloudAction(id));
  };

  const dismiss = () => {
    if (result?.status === 'failed' && result.retry_id !== null) void dismissCloudAction(result.retry_id);
    setResult(null);
  };

  return (
    <div data-connection-test="">
      <div style={{ fontSize: 14, fontWeight: 700, color: themeVars.textStrong, marginBottom: 4 }}>{texts.cloud.cloudTestTitle}</div>
      <div style={{ fontSize: 12.5, color: themeVars.textMuted, marginBottom: 12 }}>
        {provider === 'gemini' ? texts.cloud.cloudTestSubGemini : texts.cloud.cloudTestSub}
      </div>
      <HubButton variant="soft" size="sm" disabled={running} onClick={run}>
        {running ? texts.cloud.cloudTestSending : texts.cloud.cloudTestSend}
      </HubButton>
      {result?.status === 'ok' && (
        <div data-test-result="ok" style={{ marginTop: 12 }}>
          <div style={{ display: 'flex', alignItems: 'center', gap: 8 }}>
            <StatusDot ok />
            <span data-test-reply="" style={{ color: themeVars.accent, fontWeight: 600, fontSize: 13.5, overflowWrap: 'anywhere' }}>
              {result.text.trim()}
            </span>
          </div>
          <div data-test-usage="" style={{ marginTop: 4, fontSize: 12, color: themeVars.textMuted, overflowWrap: 'anywhere' }}>
            {result.model} · {texts.cloud.cloudTestUsage(result.input_tokens, result.output_tokens)}
            {result.truncated && ` · ${texts.cloudErrors.truncated}`}
          </div>
        </div>
      )}
      {result?.status === 'failed' && (
        <div data-test-result="failed" style={{ marginTop: 12 }}>
          <div style={{ display: 'flex', alignItems: 'flex-start', gap: 8 }}>
            <span style={{ paddingTop: 4 }}>
              <StatusDot ok={false} />
            </span>
            <span data-test-error="" style={{ fontSize: 12.5, color: themeVars.textBody }}>
              {failureText(texts.cloudErrors, result.code)}
            </span>
          </div>
          <div style={{ display: 'flex', gap: 8, marginTop: 10 }}>
            {result.retry_id !== null && (
              <HubButton variant="soft" size="sm" disabled={running} onClick={retry}>
                {texts.cloudErrors.retry}
              </HubButton>
            )}
            <HubButton variant="ghost" size="sm" onClick={dismiss}>
              {texts.cloudErrors.dismiss}
            </HubButton>
          </div>
        </div>
      )}
    </div>
  );
}
