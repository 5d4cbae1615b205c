// The page bridge (window.__nuvraBridge) over the test host's HTTP interface, for the pages in a
// browser driven by a test. The test injects it before the page's own scripts, after setting
//   window.__nuvraTestHost = { url: 'http://127.0.0.1:<port>', token: '<token>', window: 'main' };
// (window: 'main' for the hub's page, 'kovi_bar' for the bar's). The contract is the window host's:
//   invoke(name, args)  a Promise of the command's answer, rejected with the core's rejection;
//   listen(event, fn)   a Promise of a function that ends the subscription; fn gets each payload.
(() => {
  'use strict';
  if (window.__nuvraBridge) return;
  const host = window.__nuvraTestHost;
  if (!host || typeof host.url !== 'string' || typeof host.token !== 'string') {
    throw new Error('__nuvraTestHost { url, token, window } must be set before the bridge');
  }
  const label = host.window === 'kovi_bar' ? 'kovi_bar' : 'main';
  const headers = { Authorization: `Bearer ${host.token}` };
  const listeners = new Map();
  let polling = null;

  const request = async (path, init) => {
    const response = await fetch(`${host.url}${path}`, { ...init, headers: { ...headers, ...(init && init.headers) } });
    if (!response.ok) throw new Error(`test host: ${response.status} ${await response.text()}`);
    return response.json();
  };

  const deliver = (name, payloadText) => {
    const entries = listeners.get(name);
    if (!entries) return;
    const payload = payloadText === '' ? null : JSON.parse(payloadText);
    for (const entry of [...entries]) {
      try { entry(payload); } catch (error) { console.error(error); }
    }
  };

  // One loop of long polls for the page, from the first listen on: events sent before it are not
  // heard, as in the window host. `ready` is told once the loop has its starting number.
  const poll = async (ready, failed) => {
    let next;
    try {
      next = (await request(`/events?window=${label}`)).next;
    } catch (error) {
      failed(error);
      return;
    }
    ready();
    for (;;) {
      let batch;
      try {
        batch = await request(`/events?window=${label}&after=${next}&wait_ms=20000`);
      } catch (error) {
        // The host ended, or the page is going away.
        console.error(error);
        return;
      }
      next = batch.next;
      for (const event of batch.events) deliver(event.event, event.payload);
    }
  };

  const bridge = Object.freeze({
    async invoke(name, args) {
      const reply = await request(`/invoke?window=${label}`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({ name: String(name), args: args === undefined ? {} : args }),
      });
      if (reply.rejected) throw reply.value;
      return reply.value;
    },
    async listen(event, handler) {
      const name = String(event);
      if (!listeners.has(name)) listeners.set(name, new Set());
      const entry = (payload) => handler(payload);
      listeners.get(name).add(entry);
      if (!polling) {
        polling = new Promise((ready, failed) => { poll(ready, failed); });
        polling.catch(() => { polling = null; });
      }
      try {
        await polling;
      } catch (error) {
        listeners.get(name).delete(entry);
        throw error;
      }
      return () => { listeners.get(name).delete(entry); };
    },
  });
  Object.defineProperty(window, '__nuvraBridge', { value: bridge });
})();
