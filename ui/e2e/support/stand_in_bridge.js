// A stand-in for the window host's page bridge (window.__nuvraBridge), injected before the page's own
// scripts. Its script comes first, as
//   window.__standInScript = { answers: { name: answer }, rejections: { name: rejection } };
// a command answers its scripted answer (null when none), or rejects with its scripted rejection.
// window.__standIn lets the test change the script, read what the page did, and send events:
//   calls      [{ name, args }] in the order the page invoked them
//   listens    event names, one per subscription;  unlistens  one per ended subscription
//   emit(event, payload)   hands the payload to every current listener; answers how many heard it
//   listenerCount(event)
(() => {
  'use strict';
  const script = window.__standInScript || {};
  const listeners = new Map();
  const control = {
    answers: { ...(script.answers || {}) },
    rejections: { ...(script.rejections || {}) },
    calls: [],
    listens: [],
    unlistens: [],
    emit(event, payload) {
      const current = [...(listeners.get(event) || [])];
      for (const handler of current) handler(payload);
      return current.length;
    },
    listenerCount(event) {
      return (listeners.get(event) || new Set()).size;
    },
  };
  Object.defineProperty(window, '__standIn', { value: control });
  Object.defineProperty(window, '__nuvraBridge', {
    value: Object.freeze({
      async invoke(name, args) {
        // A copy as the host would receive it: JSON.
        control.calls.push({ name, args: JSON.parse(JSON.stringify(args)) });
        if (Object.prototype.hasOwnProperty.call(control.rejections, name)) throw control.rejections[name];
        const answer = control.answers[name];
        return answer === undefined ? null : answer;
      },
      async listen(event, handler) {
        control.listens.push(event);
        if (!listeners.has(event)) listeners.set(event, new Set());
        const entry = (payload) => handler(payload);
        listeners.get(event).add(entry);
        return () => {
          control.unlistens.push(event);
          listeners.get(event).delete(entry);
        };
      },
    }),
  });
})();
