// Many texts name the keys of a Mac keyboard (the Option and Command keys, Fn). On Windows the key that
// starts and ends a typed command is Right Ctrl and the default push-to-talk key is Left Ctrl, so every
// text passes through these replacements before a page shows it.

// Applied in this order, each to every occurrence, matching case exactly.
export const WINDOWS_KEY_NAMES: ReadonlyArray<readonly [from: string, to: string]> = [
  ['Right ⌥', 'Right Ctrl'],
  ['Right Option', 'Right Ctrl'],
  ['⌥ Derecha', 'Ctrl derecho'],
  ['Opción derecha', 'Ctrl derecho'],
  ['Fn by default', 'Left Ctrl by default'],
  ['Fn por defecto', 'Ctrl izquierdo por defecto'],
  ['Hold fn and speak.', 'Hold Left Ctrl and speak.'],
  ['Mantén presionada Fn y habla.', 'Mantén presionada Ctrl izquierdo y habla.'],
  ['Cmd + Z', 'Ctrl + Z'],
  ['⌘Enter', 'Ctrl+Enter'],
  ['⌘Intro', 'Ctrl+Intro'],
  ['Presses Return', 'Presses Enter'],
];

export function rewriteKeyNames(text: string): string {
  let result = text;
  for (const [from, to] of WINDOWS_KEY_NAMES) result = result.split(from).join(to);
  return result;
}

function isRecord(value: unknown): value is Record<string, unknown> {
  if (typeof value !== 'object' || value === null) return false;
  const prototype = Object.getPrototypeOf(value) as unknown;
  return prototype === Object.prototype || prototype === null;
}

function localize(value: unknown): unknown {
  if (typeof value === 'string') return rewriteKeyNames(value);
  if (Array.isArray(value)) return value.map(localize);
  if (typeof value === 'function') {
    const template = value as (...args: unknown[]) => unknown;
    const rewritten = (...args: unknown[]) => {
      const answer = template(...args);
      return typeof answer === 'string' ? rewriteKeyNames(answer) : answer;
    };
    // Keep the template's arity visible to whoever inspects it.
    Object.defineProperty(rewritten, 'length', { value: template.length });
    return rewritten;
  }
  if (isRecord(value)) {
    const result: Record<string, unknown> = {};
    for (const [key, field] of Object.entries(value)) result[key] = localize(field);
    return result;
  }
  return value;
}

// The value as a page on `platform` shows it: texts, lists, templates (whose answers are rewritten after
// they are filled, arguments included) and records of them, at any depth. Numbers, booleans and empty
// values pass unchanged; on any platform other than "windows" the value itself is answered.
export function localizeForPlatform<T>(value: T, platform: string): T {
  if (platform !== 'windows') return value;
  return localize(value) as T;
}
