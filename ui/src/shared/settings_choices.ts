// How the pages show and write the settings record's choices. The record itself always travels whole;
// these are the rules between a stored value and what a control shows or writes.
import type { AsrModel, Hotkey, Language, Platform, Settings } from '../bridge/types';
import { DEFAULT_ACCENT, isAccentName, type AccentName } from '../design/accents';

// --- Clean-up: one choice of two on the page ---------------------------------------------------------

export type CleanupChoice = 'none' | 'half';

// "half" whenever local clean-up is on, whatever its level.
export function cleanupChoiceOf(settings: Pick<Settings, 'cleanup_mode'>): CleanupChoice {
  return settings.cleanup_mode === 'local' ? 'half' : 'none';
}

// The record with the choice written: mode and level always change together, and the pages never
// write the levels "medium" and "high".
export function withCleanupChoice(settings: Settings, choice: CleanupChoice): Settings {
  return choice === 'half'
    ? { ...settings, cleanup_mode: 'local', cleanup_level: 'light' }
    : { ...settings, cleanup_mode: 'raw', cleanup_level: 'none' };
}

// --- Transcription ---------------------------------------------------------------------------------

// The catalogue model behind the transcription choice; anything but "base" is the small model.
export function asrModelKind(asrModel: AsrModel | string): 'asr_base' | 'asr_small' {
  return asrModel === 'base' ? 'asr_base' : 'asr_small';
}

// --- Push-to-talk key ------------------------------------------------------------------------------

const WINDOWS_HOTKEYS: readonly Hotkey[] = Object.freeze(['left_control', 'left_shift', 'right_shift']);
const OTHER_HOTKEYS: readonly Hotkey[] = Object.freeze(['fn', 'left_shift', 'right_shift']);

// The keys the page offers, in order.
export function hotkeyChoices(platform: Platform): readonly Hotkey[] {
  return platform === 'windows' ? WINDOWS_HOTKEYS : OTHER_HOTKEYS;
}

// The key as shown and compared: on Windows "fn" is the Left Ctrl key, as "left_control" is.
export function shownHotkey(hotkey: Hotkey, platform: Platform): Hotkey {
  return platform === 'windows' && hotkey === 'fn' ? 'left_control' : hotkey;
}

// --- Accent and theme ------------------------------------------------------------------------------

// A stored accent outside the palette shows as magenta.
export function shownAccent(accentColor: string): AccentName {
  return isAccentName(accentColor) ? accentColor : DEFAULT_ACCENT;
}

// A stored theme other than "dark" or "light" shows as dark.
export function shownBackground(backgroundMode: unknown): 'dark' | 'light' {
  return backgroundMode === 'light' ? 'light' : 'dark';
}

// --- Text fields -----------------------------------------------------------------------------------

export interface TextCommit {
  // What the field shows after the commit.
  text: string;
  // Whether the record changes (and is sent).
  changed: boolean;
}

// The name and e-mail text fields commit trimmed, and only a text that differs from the stored one
// changes the record.
export function commitTrimmedText(draft: string, stored: string): TextCommit {
  const text = draft.trim();
  return { text, changed: text !== stored };
}

// --- Restart-bound fields --------------------------------------------------------------------------

export interface LaunchValues {
  language: Language;
  hotkey: Hotkey;
}

export interface RestartNotes {
  language: boolean;
  hotkey: boolean;
}

// Which restart notes the settings page shows: a field whose value differs from the one the program
// was launched with (the key compared after the Windows mapping, so "fn" and "left_control" are the
// same key there).
export function restartNotes(
  launch: LaunchValues,
  current: Pick<Settings, 'language' | 'hotkey'>,
  platform: Platform,
): RestartNotes {
  return {
    language: current.language !== launch.language,
    hotkey: shownHotkey(current.hotkey, platform) !== shownHotkey(launch.hotkey, platform),
  };
}
