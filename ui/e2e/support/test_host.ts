// The program's core behind the test host (nuvra-test-host), and its page bridge over HTTP injected
// into a browser context. The host keeps its data in a new temporary folder of its own, removed when
// it ends.
import { spawn, type ChildProcess } from 'node:child_process';
import { existsSync } from 'node:fs';
import { createInterface } from 'node:readline';
import type { BrowserContext } from 'playwright-core';

import { fromUiFolder } from './paths';

const HOST_PROGRAM = fromUiFolder(process.env.NUVRA_TEST_HOST ?? '../build/app/nuvra-test-host');
const HOST_BRIDGE = fromUiFolder(process.env.NUVRA_TEST_HOST_BRIDGE ?? '../app/tests/host/nuvra_bridge_over_http.js');

const START_TIMEOUT_MS = 20_000;
const STOP_TIMEOUT_MS = 5_000;

export interface TestHost {
  url: string;
  token: string;
  stop(): Promise<void>;
}

function exited(child: ChildProcess): Promise<void> {
  if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
  return new Promise((resolve) => child.once('exit', () => resolve()));
}

async function stopChild(child: ChildProcess): Promise<void> {
  // The host ends when its standard input closes; SIGTERM if it does not.
  child.stdin?.end();
  const stopped = exited(child);
  const late = (ms: number) => new Promise<'late'>((resolve) => setTimeout(() => resolve('late'), ms).unref());
  if ((await Promise.race([stopped, late(STOP_TIMEOUT_MS)])) === 'late') {
    child.kill('SIGTERM');
    if ((await Promise.race([stopped, late(STOP_TIMEOUT_MS)])) === 'late') child.kill('SIGKILL');
  }
  await stopped;
}

export interface TestHostOptions {
  // Added to the host's environment (NUVRA_TEST_HOST_MODEL_SERVER, for one).
  env?: Record<string, string>;
  // A data folder prepared by the test (its stores under "com.nuvra.nuvra"), kept when the host ends;
  // without one the host makes and removes a temporary folder of its own.
  dataFolder?: string;
}

export async function startTestHost(options: TestHostOptions = {}): Promise<TestHost> {
  if (!existsSync(HOST_PROGRAM)) {
    throw new Error(
      `The test host is missing: ${HOST_PROGRAM}. Build the program (target nuvra-test-host), or name ` +
        'the program in NUVRA_TEST_HOST.',
    );
  }
  if (!existsSync(HOST_BRIDGE)) throw new Error(`The test host's page bridge is missing: ${HOST_BRIDGE}`);

  // The interface language comes from the data folder's settings, not from the caller's environment.
  const env = { ...process.env };
  delete env.NUVRA_LANGUAGE_OVERRIDE;
  Object.assign(env, options.env);
  const args = options.dataFolder === undefined ? [] : ['--data-folder', options.dataFolder];
  const child = spawn(HOST_PROGRAM, args, { stdio: ['pipe', 'pipe', 'pipe'], env });
  // The core's log, kept to explain a failed start.
  let log = '';
  child.stderr!.setEncoding('utf8');
  child.stderr!.on('data', (text: string) => {
    log = (log + text).slice(-4000);
  });

  const lines = createInterface({ input: child.stdout! });
  try {
    const first = await new Promise<string>((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error('the test host did not start in time')), START_TIMEOUT_MS);
      lines.once('line', (line) => {
        clearTimeout(timer);
        resolve(line);
      });
      child.once('error', (error) => {
        clearTimeout(timer);
        reject(error);
      });
      child.once('exit', (code, signal) => {
        clearTimeout(timer);
        reject(new Error(`the test host ended before it listened (${signal ?? code})`));
      });
    });
    const { url, token } = JSON.parse(first) as { url?: unknown; token?: unknown };
    if (typeof url !== 'string' || typeof token !== 'string') throw new Error(`unexpected first line: ${first}`);
    return { url, token, stop: () => stopChild(child) };
  } catch (error) {
    await stopChild(child);
    throw new Error(`${(error as Error).message}\n${log}`);
  } finally {
    lines.close();
    // Nothing more is expected on standard output; keep it drained all the same.
    child.stdout!.resume();
  }
}

// Every page of the context talks to the host's core as the window `window`. The host listens on its
// own port, so the context must be made with bypassCSP: true.
export async function useTestHost(context: BrowserContext, host: TestHost, window: 'main' | 'kovi_bar'): Promise<void> {
  await context.addInitScript({
    content: `window.__nuvraTestHost = ${JSON.stringify({ url: host.url, token: host.token, window })};`,
  });
  await context.addInitScript({ path: HOST_BRIDGE });
}
