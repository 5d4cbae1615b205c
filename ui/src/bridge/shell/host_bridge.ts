// What the window host injects into our pages before their scripts run. The same contract holds for
// the desktop program's web views and for the test host's bridge over HTTP:
//   invoke(name, args)  a Promise of the command's answer, rejected with the core's rejection;
//   listen(event, fn)   a Promise of a function that ends the subscription; fn gets each payload.
export interface HostBridge {
  invoke(name: string, args: Record<string, unknown>): Promise<unknown>;
  listen(event: string, handler: (payload: unknown) => void): Promise<() => unknown>;
}

declare global {
  interface Window {
    __nuvraBridge?: HostBridge;
  }
}

// The injected bridge, or undefined outside the window host (a plain browser, a unit test in node).
export function hostBridge(): HostBridge | undefined {
  return (globalThis as { window?: Window }).window?.__nuvraBridge ?? undefined;
}
