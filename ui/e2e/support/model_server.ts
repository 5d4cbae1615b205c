// A loopback server of the test host's small model files (NUVRA_TEST_HOST_MODEL_SERVER): the same
// bytes the host pins, sent in pieces with a pause between them, and each body held open after its
// last byte until the test lets it end, so a page can be seen at 100 % before the model is installed.
import { createServer, type ServerResponse } from 'node:http';
import type { AddressInfo } from 'node:net';

// As the host makes them: row r of the catalogue (base, small, clean-up) is `bytes + r` long and its
// byte i is (i × (r + 7)) mod 253.
export const SERVED_MODEL_BYTES = 300_000;
const FILES: Record<string, number> = { 'base.bin': 0, 'small.bin': 1, 'cleanup.gguf': 2 };

export function servedModelFile(row: number): Buffer {
  const file = Buffer.alloc(SERVED_MODEL_BYTES + row);
  for (let i = 0; i < file.length; i += 1) file[i] = (i * (row + 7)) % 253;
  return file;
}

export interface ModelServer {
  url: string;
  // The file names asked for so far, in order.
  requested: string[];
  // Ends the held body of a file (now, or as soon as it is held).
  release(fileName: string): void;
  close(): Promise<void>;
}

export async function startModelServer(pieceBytes = 30_000, pauseMs = 60): Promise<ModelServer> {
  const requested: string[] = [];
  const held = new Map<string, ServerResponse>();
  const released = new Set<string>();
  const server = createServer((request, response) => {
    const name = /^\/m\/([^/]+)$/.exec(request.url ?? '')?.[1] ?? '';
    if (!Object.hasOwn(FILES, name)) {
      response.writeHead(404).end();
      return;
    }
    requested.push(name);
    const file = servedModelFile(FILES[name]!);
    // No length: the body is chunked, and the last chunk waits for the test.
    response.writeHead(200, { 'Content-Type': 'application/octet-stream' });
    let sent = 0;
    const next = () => {
      if (response.destroyed) return;
      if (sent >= file.length) {
        if (released.has(name)) response.end();
        else held.set(name, response);
        return;
      }
      response.write(file.subarray(sent, sent + pieceBytes));
      sent += pieceBytes;
      setTimeout(next, pauseMs);
    };
    next();
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address() as AddressInfo;
  return {
    url: `http://127.0.0.1:${port}`,
    requested,
    release(fileName) {
      released.add(fileName);
      held.get(fileName)?.end();
      held.delete(fileName);
    },
    async close() {
      for (const response of held.values()) response.destroy();
      server.closeAllConnections();
      await new Promise<void>((resolve) => server.close(() => resolve()));
    },
  };
}
