// What an inline edit of a history entry sends when it is committed.

// The tag to send, or undefined when nothing is to be sent: the typed value trimmed, null when it is
// empty, and nothing when it equals the old tag (a missing tag counts as empty).
export function tagToCommit(oldTag: string | null, typed: string): string | null | undefined {
  const trimmed = typed.trim();
  if (trimmed === (oldTag ?? '')) return undefined;
  return trimmed === '' ? null : trimmed;
}

// The text to send, or undefined: an edit that leaves nothing but blanks, or the same text, keeps the
// entry as it is.
export function textToCommit(oldText: string, typed: string): string | undefined {
  const trimmed = typed.trim();
  if (trimmed === '' || trimmed === oldText) return undefined;
  return trimmed;
}
