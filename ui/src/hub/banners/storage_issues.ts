// What the storage banner makes of the core's list of storage issues: which places to name, and which
// stores to offer a reset or a retry for.
import type { StorageIssue } from '../../bridge/types';
import type { Language } from '../../texts/texts';
import type { HubPageKey } from '../pages';

export const KEYCHAIN_STORE = 'keychain';
export const SETTINGS_STORE = 'settings';

// The reasons the stores write for a data key problem.
export const KEYCHAIN_MISSING_REASON = 'encryption key missing (existing data may depend on it)';
export const KEYCHAIN_MALFORMED_REASON = 'stored key is malformed';

export const WRITE_FAILED_PREFIX = 'write failed:';
export type WriteFailure = 'storage_full' | 'permission_denied' | 'read_only';
const WRITE_FAILURES: Record<string, WriteFailure> = {
  'write failed: storage full': 'storage_full',
  'write failed: permission denied': 'permission_denied',
  'write failed: read-only filesystem': 'read_only',
};

export function writeFailureOf(reason: string): WriteFailure | null {
  return WRITE_FAILURES[reason] ?? null;
}

// The page whose name stands for a store in the banner.
const STORE_PAGES: Record<string, HubPageKey> = {
  notes: 'notes',
  tasks: 'tasks',
  documents: 'documents',
  templates: 'documents',
  recordings: 'recordings',
  dictionary: 'dictionary',
  snippets: 'snippets',
  contacts: 'mail',
  cloud_history: 'cloud',
  usage_insights: 'insights',
  stats: 'insights',
  settings: 'settings',
};

// Issues of single files name the file after one of these.
const PER_FILE_PAGES: [prefix: string, page: HubPageKey][] = [
  ['document/', 'documents'],
  ['template/', 'documents'],
  ['recording/', 'recordings'],
];

// The stores the core can reset or retry.
const RESETTABLE_STORES = new Set([
  'notes',
  'tasks',
  'contacts',
  'snippets',
  'usage_insights',
  'dictionary',
  'stats',
  'cloud_history',
  'documents',
  'templates',
  'recordings',
  'settings',
]);

export function isPerFileStore(store: string): boolean {
  return PER_FILE_PAGES.some(([prefix]) => store.startsWith(prefix));
}

export function storePage(store: string): HubPageKey | null {
  if (Object.hasOwn(STORE_PAGES, store)) return STORE_PAGES[store]!;
  return PER_FILE_PAGES.find(([prefix]) => store.startsWith(prefix))?.[1] ?? null;
}

export interface RetryRow {
  store: string;
  // The store's last write failure.
  reason: string;
}

export type StoragePlan =
  | { kind: 'none' }
  | { kind: 'keychain'; reason: string }
  | {
      kind: 'stores';
      // Distinct pages in order of first appearance; empty when no store has one.
      places: HubPageKey[];
      perFileHint: boolean;
      resetRows: string[];
      retryRows: RetryRow[];
    };

export function storagePlan(issues: readonly StorageIssue[] | null): StoragePlan {
  if (!issues || issues.length === 0) return { kind: 'none' };
  // A missing or broken data key makes every other issue a consequence of it.
  const keychain = issues.find((issue) => issue.store === KEYCHAIN_STORE);
  if (keychain) return { kind: 'keychain', reason: keychain.reason };

  const places: HubPageKey[] = [];
  const resetRows: string[] = [];
  const retryReasons = new Map<string, string>();
  let perFileHint = false;
  for (const { store, reason, locked } of issues) {
    const page = storePage(store);
    if (page && !places.includes(page)) places.push(page);
    if (isPerFileStore(store)) perFileHint = true;
    if (!RESETTABLE_STORES.has(store)) continue;
    if (locked) {
      if (!resetRows.includes(store)) resetRows.push(store);
    } else if (reason.startsWith(WRITE_FAILED_PREFIX)) {
      // A Map keeps the store's first position and takes its latest reason.
      retryReasons.set(store, reason);
    }
  }
  return {
    kind: 'stores',
    places,
    perFileHint,
    resetRows,
    retryRows: [...retryReasons].map(([store, reason]) => ({ store, reason })),
  };
}

// "Notes", "Notes and Tasks", "Notes, Tasks, and Snippets"; in Spanish "Notas y Tareas",
// "Notas, Tareas y Fragmentos".
export function joinPlaces(labels: readonly string[], language: Language): string {
  const and = language === 'spanish' ? 'y' : 'and';
  if (labels.length <= 1) return labels[0] ?? '';
  if (labels.length === 2) return `${labels[0]} ${and} ${labels[1]}`;
  const head = labels.slice(0, -1).join(', ');
  const last = labels[labels.length - 1];
  return language === 'spanish' ? `${head} ${and} ${last}` : `${head}, ${and} ${last}`;
}
