// The one door from the pages to the core's commands.
import { hostBridge } from './shell/host_bridge';

// True when the page runs inside the window host (its bridge object is on the window). Outside it
// every command fails, and the wrappers answer their fallbacks.
export function isInShell(): boolean {
  return hostBridge() !== undefined;
}

// Calls the core's command `name` with its argument object. Resolves with the answer; rejects with
// the core's rejection (for most commands a text) or with any failure of the host itself, including
// its absence.
export async function invokeCommand<T = unknown>(name: string, args: Record<string, unknown> = {}): Promise<T> {
  const { invoke } = await import('./shell/core');
  return invoke<T>(name, args);
}
