// The bridge between the pages and the core: command wrappers, event subscriptions, fallbacks and the
// records they carry.
export * from './commands';
export * from './events';
export * from './fallbacks';
export { invokeCommand, isInShell } from './invoke';
export type * from './types';
