// The hub's small remembered choices in the page's local storage. Storage may be missing or refuse
// (a locked-down web view): a read then counts as absent and a write is dropped, so the page falls
// back to its defaults instead of failing.

export function readLocalEntry(key: string): string | null {
  try {
    return globalThis.localStorage?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

export function writeLocalEntry(key: string, value: string | null): void {
  try {
    if (value === null) globalThis.localStorage?.removeItem(key);
    else globalThis.localStorage?.setItem(key, value);
  } catch {
    // Remembering is a convenience; the choice still applies on screen.
  }
}

const COLLAPSED_PREFIX = 'nuvra:banner-collapsed:';

// Collapse memory of the tips: "1" is collapsed; an absent entry is the default (open).
export function readTipCollapsed(storageKey: string): boolean {
  return readLocalEntry(COLLAPSED_PREFIX + storageKey) === '1';
}

export function rememberTipCollapsed(storageKey: string, collapsed: boolean): void {
  writeLocalEntry(COLLAPSED_PREFIX + storageKey, collapsed ? '1' : null);
}

export type CommandMode = 'voice' | 'typed';

const COMMAND_MODE_KEY = 'nuvra:command-mode';

// The Voice/Typed choice shared by every page's command tip; "voice" unless "typed" was chosen.
export function readCommandMode(): CommandMode {
  return readLocalEntry(COMMAND_MODE_KEY) === 'typed' ? 'typed' : 'voice';
}

export function rememberCommandMode(mode: CommandMode): void {
  writeLocalEntry(COMMAND_MODE_KEY, mode === 'typed' ? 'typed' : null);
}

// A marker that the language was already picked on this machine: the hub then skips the onboarding
// and saves it as done. The hub reads it and never writes it.
export const ONBOARDING_LANGUAGE_CHOSEN_KEY = 'nuvra-onboarding-language-chosen';
