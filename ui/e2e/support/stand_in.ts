// The test's side of the stand-in bridge (stand_in_bridge.js).
import type { BrowserContext, Page } from 'playwright-core';

import { fromUiFolder } from './paths';

const STAND_IN_BRIDGE = fromUiFolder('e2e/support/stand_in_bridge.js');

export interface StandInScript {
  answers?: Record<string, unknown>;
  rejections?: Record<string, unknown>;
}

export interface StandInCall {
  name: string;
  args: Record<string, unknown>;
}

interface StandInControl {
  answers: Record<string, unknown>;
  rejections: Record<string, unknown>;
  calls: StandInCall[];
  listens: string[];
  unlistens: string[];
  emit(event: string, payload?: unknown): number;
  listenerCount(event: string): number;
}

declare global {
  interface Window {
    __standInScript?: StandInScript;
    __standIn: StandInControl;
  }
}

// Every page of the context gets the stand-in in place of the window host.
export async function useStandInBridge(context: BrowserContext, script: StandInScript = {}): Promise<void> {
  await context.addInitScript({ content: `window.__standInScript = ${JSON.stringify(script)};` });
  await context.addInitScript({ path: STAND_IN_BRIDGE });
}

// Replaces the page's script; a command not named answers null again.
export function scriptStandIn(page: Page, script: StandInScript): Promise<void> {
  return page.evaluate((next) => {
    window.__standIn.answers = { ...(next.answers ?? {}) };
    window.__standIn.rejections = { ...(next.rejections ?? {}) };
  }, script);
}

// What the page did so far, and a fresh start for the next step.
export function takeStandInCalls(page: Page): Promise<StandInCall[]> {
  return page.evaluate(() => window.__standIn.calls.splice(0));
}

// Waits until the page has made `count` calls named `name` (a command that a click starts reaches the
// bridge only after the page's own promises have run), and answers every call made so far.
export async function callsUntil(page: Page, name: string, count = 1): Promise<StandInCall[]> {
  await page.waitForFunction(
    ([wanted, least]) => window.__standIn.calls.filter((call) => call.name === wanted).length >= least,
    [name, count] as const,
  );
  return takeStandInCalls(page);
}

// The calls of one command, in the order they were made.
export function callsNamed(calls: StandInCall[], name: string): StandInCall[] {
  return calls.filter((call) => call.name === name);
}

export function emitFromStandIn(page: Page, event: string, payload?: unknown): Promise<number> {
  return page.evaluate(([name, value]) => window.__standIn.emit(name, value), [event, payload] as const);
}

export function standInSubscriptions(page: Page): Promise<{ listens: string[]; unlistens: string[] }> {
  return page.evaluate(() => ({ listens: [...window.__standIn.listens], unlistens: [...window.__standIn.unlistens] }));
}
