// The cards the bar can hold, in their priority order, and what the shell knows of each before the
// card itself has reported its height.
import type {
  FlowbarCloudAsk,
  FlowbarCloudFailure,
  FlowbarDictionaryConfirm,
  FlowbarDocumentPreview,
  FlowbarEmailConfirm,
  FlowbarNoteConfirm,
  FlowbarReminderConfirm,
  FlowbarSnippetConfirm,
  FlowbarSummary,
  FlowbarWhatsappConfirm,
  ListPage,
  OverlayCorner,
  RecordingPreview,
} from '../bridge/types';
import type { BarTexts } from '../texts/texts';
import { CARD_WIDTH, type Size } from './layout';
import { cloudAskHeight } from './cloud_ask/cloud_ask_height';
import { cloudFailureHeight, cloudFailureText } from './cloud_failure/cloud_failure_height';
import { DICTIONARY_HEIGHT } from './dictionary/dictionary_height';
import { naturalSizeFor, previewSize, previewWidth, screenRoom } from './document_preview/document_preview_height';
import { emailHeight } from './email/email_height';
import { noteHeight } from './note/note_height';
import { pullUpHeight } from './pullup/pullup_height';
import { quickEntryHeight } from './quick_entry/quick_entry_height';
import { RECORDING_HEIGHT } from './recording/recording_height';
import { REMINDER_CONFIRM_HEIGHT } from './reminder_confirm/reminder_confirm_height';
import { snippetHeight } from './snippet/snippet_height';
import { summaryHeight } from './summary/summary_height';
import { whatsappHeight } from './whatsapp/whatsapp_height';

// At most one of these is open at a time; the due reminder is held beside them.
export type OpenCard =
  | { kind: 'pullup'; payload: ListPage; opening: number }
  | { kind: 'reminderConfirm'; payload: FlowbarReminderConfirm; opening: number }
  | { kind: 'email'; payload: FlowbarEmailConfirm; opening: number }
  | { kind: 'whatsapp'; payload: FlowbarWhatsappConfirm; opening: number }
  | { kind: 'dictionary'; payload: FlowbarDictionaryConfirm; opening: number }
  | { kind: 'snippet'; payload: FlowbarSnippetConfirm; opening: number }
  | { kind: 'quickEntry'; payload: null; opening: number }
  | { kind: 'note'; payload: FlowbarNoteConfirm; opening: number }
  | { kind: 'recording'; payload: RecordingPreview; opening: number }
  | { kind: 'documentPreview'; payload: FlowbarDocumentPreview; opening: number }
  | { kind: 'summary'; payload: FlowbarSummary; opening: number }
  | { kind: 'cloudFailure'; payload: FlowbarCloudFailure; opening: number }
  | { kind: 'cloudAsk'; payload: FlowbarCloudAsk; opening: number };

export type CardKind = OpenCard['kind'];

// Cards that take the dictated text into their focused field: they stay shown while dictating, and
// their border pulses meanwhile.
export function takesDictation(kind: CardKind): boolean {
  return kind === 'email' || kind === 'whatsapp' || kind === 'note' || kind === 'quickEntry';
}

// Whether the open card is shown: the quick entry always; the e-mail and WhatsApp cards unless their
// own send is under way; the note card always; every other card only outside a dictation.
export function isCardShown(kind: CardKind, dictating: boolean, sending: boolean): boolean {
  if (kind === 'quickEntry' || kind === 'note') return true;
  if (kind === 'email' || kind === 'whatsapp') return !sending;
  return !dictating;
}

export function initialCardHeight(card: OpenCard, corner: OverlayCorner, texts: BarTexts): number {
  switch (card.kind) {
    case 'pullup':
      return pullUpHeight(card.payload, null);
    case 'reminderConfirm':
      return REMINDER_CONFIRM_HEIGHT;
    case 'email':
      return emailHeight({ hasName: card.payload.to_name !== '', body: card.payload.body, matchedLines: 0, failure: false });
    case 'whatsapp':
      return whatsappHeight({ hasName: card.payload.to_name !== '', body: card.payload.body, matched: false, failure: false });
    case 'dictionary':
      return DICTIONARY_HEIGHT;
    case 'snippet':
      return snippetHeight(card.payload.expansion);
    case 'quickEntry':
      return quickEntryHeight({ messages: [], waiting: false, failure: false, chip: false, corner });
    case 'note':
      return noteHeight(card.payload.text);
    case 'recording':
      return RECORDING_HEIGHT;
    case 'documentPreview':
      return previewSize(1, naturalSizeFor(card.payload.id), screenRoom()).height;
    case 'summary':
      return summaryHeight(card.payload.text);
    case 'cloudFailure':
      return cloudFailureHeight(cloudFailureText(card.payload.code, texts));
    case 'cloudAsk':
      return cloudAskHeight(card.payload.instruction);
  }
}

// Every card is CARD_WIDTH wide but the document preview, which takes what the screen allows.
export function cardSize(height: number, kind?: CardKind): Size {
  return { width: kind === 'documentPreview' ? previewWidth(screenRoom()) : CARD_WIDTH, height };
}

// The frame's accessible label while the card is shown; null for the cards that take the pill's.
export function cardLabel(card: OpenCard, texts: BarTexts): string | null {
  const words = texts.overlay;
  switch (card.kind) {
    case 'pullup':
      return card.payload.kind === 'reminders'
        ? words.ariaRemindersList
        : card.payload.kind === 'notes'
          ? words.ariaNotesList
          : words.ariaTasksList;
    case 'reminderConfirm':
      return words.ariaConfirmReminder(card.payload.text);
    case 'email':
      return words.ariaConfirmEmail(card.payload.to_name ?? '');
    case 'whatsapp':
      return words.ariaConfirmWhatsapp(card.payload.to_name ?? '');
    case 'dictionary':
      return words.ariaConfirmDictionary(card.payload.mishear);
    case 'snippet':
      return words.ariaConfirmSnippet(card.payload.expansion);
    case 'quickEntry':
      return null;
    case 'note':
      return words.ariaConfirmNote;
    case 'recording':
      return words.ariaConfirmRecording;
    case 'documentPreview':
      return null;
    case 'summary':
      return words.ariaSummary;
    case 'cloudFailure':
      return words.ariaCloudFailure(cloudFailureText(card.payload.code, texts));
    case 'cloudAsk':
      return words.ariaCloudAsk(card.payload.instruction);
  }
}
