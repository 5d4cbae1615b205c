// Driving the bridge probe page (e2e/pages/bridge_probe.html) from a test.
import type { Page } from 'playwright-core';

import type * as Bridge from '../../src/bridge';
import type { PageServer } from './page_server';

type BridgeModule = typeof Bridge;
type WrapperName = {
  [K in keyof BridgeModule]: BridgeModule[K] extends (...values: never[]) => Promise<unknown> ? K : never;
}[keyof BridgeModule];
type Wrapper<N extends WrapperName> = BridgeModule[N] extends (...values: infer A) => Promise<infer R>
  ? { args: A; answer: R }
  : never;

export const PROBE_PAGE = '/e2e/pages/bridge_probe.html';

export async function openProbe(page: Page, server: PageServer): Promise<void> {
  await page.goto(server.url(PROBE_PAGE));
  await page.waitForFunction(() => window.nuvraProbe !== undefined && window.nuvraProbeEvents !== undefined);
}

// Calls a wrapper (or any function of the bridge that answers a promise) in the page; its
// arguments and answer travel as JSON.
export function inPage<N extends WrapperName>(
  page: Page,
  name: N,
  ...args: Wrapper<N>['args']
): Promise<Wrapper<N>['answer']> {
  return page.evaluate(
    ([wrapperName, values]) =>
      (window.nuvraProbe as unknown as Record<string, (...v: unknown[]) => Promise<unknown>>)[wrapperName]!(...values),
    [name, args as unknown[]] as const,
  ) as Promise<Wrapper<N>['answer']>;
}

// Whether the call rejected, and with what (a text rejection as it is, anything else as its text).
export function rejectionInPage(page: Page, name: WrapperName, ...args: unknown[]): Promise<string | null> {
  return page.evaluate(
    async ([wrapperName, values]) => {
      try {
        await (window.nuvraProbe as unknown as Record<string, (...v: unknown[]) => Promise<unknown>>)[wrapperName]!(...values);
        return null;
      } catch (error) {
        return typeof error === 'string' ? error : String(error);
      }
    },
    [name, args] as const,
  );
}

export function isInShellInPage(page: Page): Promise<boolean> {
  return page.evaluate(() => window.nuvraProbe!.isInShell());
}

export function subscribeInPage(page: Page, id: string, how: string, event?: string): Promise<void> {
  return page.evaluate(([key, kind, name]) => window.nuvraProbeEvents!.subscribe(key, kind, name), [id, how, event] as const);
}

export function heardInPage(page: Page, id: string): Promise<unknown[][]> {
  return page.evaluate((key) => window.nuvraProbeEvents!.heard(key), id);
}

export function releaseInPage(page: Page, id: string): Promise<void> {
  return page.evaluate((key) => window.nuvraProbeEvents!.release(key), id);
}
