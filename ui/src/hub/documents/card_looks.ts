// Small pure choices of the documents page: the image placeholder's colours, the order of cards, and
// the text of a failed file operation.
import type { FileFailureKind } from '../../bridge/types';
import type { Texts } from '../../texts/texts';
import { themeVars } from '../theme';

// The gradient pairs of an image placeholder, picked by the document's id.
export const PLACEHOLDER_PAIRS: readonly (readonly [string, string])[] = [
  [themeVars.tipSoft, themeVars.tipSoftBorder],
  [themeVars.successSoft, themeVars.successSoftBorder],
  [themeVars.cautionSoft, themeVars.cautionSoftBorder],
  [themeVars.dangerSoft, themeVars.dangerSoftBorder],
  [themeVars.accentSoft, themeVars.accentSoftBorder],
];

// A 31-multiplier hash of the id's decimal text, kept to 32 bits, so a document keeps its colours on
// every showing.
export function placeholderPairIndex(id: number): number {
  let hash = 0;
  for (const character of String(id)) hash = (hash * 31 + character.charCodeAt(0)) >>> 0;
  return hash % PLACEHOLDER_PAIRS.length;
}

// Newest first; records added in the same second keep the core's order.
export function newestFirst<T extends { added_ts: number }>(records: readonly T[]): T[] {
  return [...records].sort((a, b) => b.added_ts - a.added_ts);
}

type FailureKey =
  | 'operationUnsupportedFileType'
  | 'operationSourceUnreadable'
  | 'operationStorageFull'
  | 'operationPermissionDenied'
  | 'operationTemplateUnparseable'
  | 'operationStoredTemplateUnavailable';

const FAILURE_KEYS: Partial<Record<FileFailureKind, FailureKey>> = {
  UnsupportedFileType: 'operationUnsupportedFileType',
  SourceUnreadable: 'operationSourceUnreadable',
  StorageFull: 'operationStorageFull',
  PermissionDenied: 'operationPermissionDenied',
  ReadOnlyFilesystem: 'operationPermissionDenied',
  TemplateUnparseable: 'operationTemplateUnparseable',
  StoredTemplateUnavailable: 'operationStoredTemplateUnavailable',
};

// The message of a failed file operation from the section in use; a kind that section has no text for
// (and any kind the page does not know) reads as the operation's own message.
export function failureText(
  kind: string,
  section: Texts['documents'] | Texts['templates'],
  operationMessage: string,
): string {
  const key = Object.prototype.hasOwnProperty.call(FAILURE_KEYS, kind) ? FAILURE_KEYS[kind as FileFailureKind] : undefined;
  if (key === undefined || !(key in section)) return operationMessage;
  return (section as Record<FailureKey, string>)[key];
}
