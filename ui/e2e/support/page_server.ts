// The pages served by Vite's development server on a free port of 127.0.0.1: the entry pages and the
// test-only probe pages under e2e/pages/, straight from the sources.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { createServer } from 'vite';

import { UI_FOLDER } from './paths';

export interface PageServer {
  // The address of a path from ui/ ("/e2e/pages/bridge_probe.html").
  url(pathFromUi: string): string;
  close(): Promise<void>;
}

const PREBUNDLED = ['react', 'react/jsx-runtime', 'react/jsx-dev-runtime', 'react-dom', 'react-dom/client', 'lucide-react'];

export async function startPageServer(): Promise<PageServer> {
  // Its own dependency cache, so that parallel runs never share one.
  const cacheDir = mkdtempSync(path.join(tmpdir(), 'nuvra-pages-vite-'));
  const server = await createServer({
    root: UI_FOLDER,
    configFile: path.join(UI_FOLDER, 'vite.config.ts'),
    cacheDir,
    logLevel: 'warn',
    clearScreen: false,
    server: { host: '127.0.0.1', port: 0, strictPort: true, hmr: false, watch: null },
    // The entry pages' CommonJS dependencies are bundled once at start, so the browser can import
    // them as modules; nothing else is looked for.
    optimizeDeps: { noDiscovery: true, include: PREBUNDLED },
  });
  await server.listen();
  const address = server.httpServer?.address();
  if (!address || typeof address === 'string') {
    await server.close();
    throw new Error('the page server has no TCP address');
  }
  const origin = `http://127.0.0.1:${address.port}`;
  return {
    url: (pathFromUi) => new URL(pathFromUi, origin).href,
    async close() {
      await server.close();
      rmSync(cacheDir, { recursive: true, force: true });
    },
  };
}
