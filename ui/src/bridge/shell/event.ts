// The host's event subscription. Loaded by dynamic import on the first subscription, so it stays out
// of the pages' shared chunk.
import { hostBridge } from './host_bridge';

export type Unlisten = () => unknown;

// Resolves once the host delivers `event` to the handler; the answer ends the subscription.
export async function listen<T>(event: string, handler: (payload: T) => void): Promise<Unlisten> {
  const bridge = hostBridge();
  if (!bridge) throw new Error(`no window host to listen to ${event}`);
  const unlisten = await bridge.listen(event, (payload) => handler(payload as T));
  if (typeof unlisten !== 'function') throw new Error(`the window host gave no way to stop ${event}`);
  return unlisten;
}
