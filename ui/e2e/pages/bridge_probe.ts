// A test-only page: the bridge as the pages import it, on the window for the browser tests to drive,
// with a small register of subscriptions whose payloads the tests read back.
import * as bridge from '../../src/bridge';
import type { Release } from '../../src/bridge';

type Subscribe = (handler: (...values: unknown[]) => void) => Promise<Release>;

const heard = new Map<string, unknown[][]>();
const releases = new Map<string, Release>();

const probeEvents = {
  // Subscribes under `id` with listenEvent(event) or one of the hub's subscription functions.
  async subscribe(id: string, how: string, event?: string): Promise<void> {
    const list: unknown[][] = [];
    heard.set(id, list);
    const handler = (...values: unknown[]) => {
      list.push(values);
    };
    const release =
      how === 'listenEvent'
        ? await bridge.listenEvent(event ?? '', (payload) => handler(payload))
        : await (bridge as unknown as Record<string, Subscribe>)[how]!(handler);
    releases.set(id, release);
  },
  heard(id: string): unknown[][] {
    return heard.get(id) ?? [];
  },
  release(id: string): void {
    releases.get(id)?.();
  },
};

declare global {
  interface Window {
    nuvraProbe?: typeof bridge;
    nuvraProbeEvents?: typeof probeEvents;
  }
}

window.nuvraProbe = bridge;
window.nuvraProbeEvents = probeEvents;
