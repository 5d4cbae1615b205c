// The built pages (built_pages.ts) served on a free port of 127.0.0.1: the entry pages and the
// test-only probe pages under e2e/pages/, at the same paths as in ui/.
import { readFile } from 'node:fs/promises';
import { createServer, type IncomingMessage, type ServerResponse } from 'node:http';
import type { AddressInfo } from 'node:net';
import path from 'node:path';
import { inject } from 'vitest';

export interface PageServer {
  // The address of a path from ui/ ("/e2e/pages/bridge_probe.html").
  url(pathFromUi: string): string;
  close(): Promise<void>;
}

const CONTENT_TYPES: Record<string, string> = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.mjs': 'text/javascript',
  '.css': 'text/css',
  '.woff2': 'font/woff2',
  '.woff': 'font/woff',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
};

async function serveFile(folder: string, request: IncomingMessage, response: ServerResponse): Promise<void> {
  const wanted = decodeURIComponent(new URL(request.url ?? '/', 'http://pages').pathname);
  const file = path.resolve(folder, `.${wanted}`);
  if (!file.startsWith(folder + path.sep)) {
    response.writeHead(404).end();
    return;
  }
  try {
    const body = await readFile(file);
    response.writeHead(200, { 'content-type': CONTENT_TYPES[path.extname(file)] ?? 'application/octet-stream' });
    response.end(body);
  } catch {
    response.writeHead(404).end();
  }
}

export async function startPageServer(): Promise<PageServer> {
  const folder = path.resolve(inject('builtPagesFolder'));
  const server = createServer((request, response) => void serveFile(folder, request, response));
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  const origin = `http://127.0.0.1:${(server.address() as AddressInfo).port}`;
  return {
    url: (pathFromUi) => new URL(pathFromUi, origin).href,
    close: () =>
      new Promise((resolve) => {
        server.close(() => resolve());
        // The browser keeps its connections open; they would hold the close back.
        server.closeAllConnections();
      }),
  };
}
