// What a browser test file shares across its tests: the browser and the page server, and for a suite
// against the real core, the test host. Each is started before the first test that needs it and
// stopped after the last.
import type { Browser, BrowserContext } from 'playwright-core';
import { afterAll, afterEach, beforeAll } from 'vitest';

import { launchBrowser } from './browser';
import { startPageServer, type PageServer } from './page_server';
import { startTestHost, type TestHost } from './test_host';

export interface PageSession {
  browser: Browser;
  server: PageServer;
  // A test that opens a context here has it closed after the test, whatever happened.
  context: BrowserContext | null;
}

// Called at the top of a test file.
export function usePageSession(): PageSession {
  const session = { context: null } as PageSession;
  beforeAll(async () => {
    [session.browser, session.server] = await Promise.all([launchBrowser(), startPageServer()]);
  });
  afterAll(async () => {
    await Promise.all([session.browser?.close(), session.server?.close()]);
  });
  afterEach(async () => {
    await session.context?.close();
    session.context = null;
  });
  return session;
}

export interface SuiteHost {
  host: TestHost;
}

// Called inside a `describe` block: one host, with its own fresh data folder, for the block's tests.
export function useSuiteTestHost(): SuiteHost {
  const suite = {} as SuiteHost;
  beforeAll(async () => {
    suite.host = await startTestHost();
  });
  afterAll(async () => {
    await suite.host?.stop();
  });
  return suite;
}
