// The host's command call. Loaded by dynamic import on the first command, so it stays out of the
// pages' shared chunk.
import { hostBridge } from './host_bridge';

export async function invoke<T>(name: string, args: Record<string, unknown>): Promise<T> {
  const bridge = hostBridge();
  if (!bridge) throw new Error(`no window host to run ${name}`);
  return (await bridge.invoke(name, args)) as T;
}
