// The bar window's page: one rounded frame in the window's corner, holding the idle dot, a dictation
// or status pill, or one card. The page sizes its own window (sizing.ts) and hears the core only
// through its events.
import { useCallback, useEffect, useMemo, useRef, useState, type CSSProperties, type ReactNode } from 'react';

import { closeCloudQuickEntry, getSettings, openCloudQuickEntry, openHub } from '../bridge/commands';
import { FLOWBAR_EVENTS, holdSubscriptions, listenEvent } from '../bridge/events';
import type { FlowbarReminder, FlowbarStatus, OverlayCorner, QuickEntryResult } from '../bridge/types';
import { accentFor } from '../design/accents';
import { tokenColors, tokenFonts, tokenGeometry, tokenSurfaces } from '../design/tokens';
import { useBarTexts } from '../texts/bar_texts';
import { usePlatform } from '../texts/providers';
import { cardLabel, cardSize, initialCardHeight, isCardShown, takesDictation, type CardKind, type OpenCard } from './cards';
import { CardShellContext, type CardShell } from './card_context';
import { CloudAskCard } from './cloud_ask/cloud_ask_card';
import { CloudFailureCard } from './cloud_failure/cloud_failure_card';
import { DictionaryCard } from './dictionary/dictionary_card';
import { DueReminderCard } from './due_reminder/due_reminder_card';
import { DUE_REMINDER_HEIGHT } from './due_reminder/due_reminder_height';
import { EmailCard } from './email/email_card';
import { fetchedOnFirstShow } from './fetched_card';
import { barKeyframes } from './global_rules';
import { CARD_PADDING, ESCAPE_DEBOUNCE_MS, WINDOW_MARGIN, isDictating, isFailure, pillContentSize, pillText, type Size } from './layout';
import { NoteCard } from './note/note_card';
import { PillContent } from './pills';
import { PullUpCard } from './pullup/pullup_card';
import { RecordingCard } from './recording/recording_card';
import { ReminderConfirmCard } from './reminder_confirm/reminder_confirm_card';
import { MORPH_MS, useWindowSizing } from './sizing';
import { SnippetCard } from './snippet/snippet_card';
import { SummaryCard } from './summary/summary_card';
import { WhatsappCard } from './whatsapp/whatsapp_card';

const STATUS_OK_MS = 2_500;
const STATUS_FAILURE_MS = 4_500;
// The border of a card that takes the dictation while it runs.
const PULSING_BORDER = 3;

// Events that open one card with their payload, or close that card with null.
const CARD_EVENTS: [string, CardKind][] = [
  [FLOWBAR_EVENTS.pullup, 'pullup'],
  [FLOWBAR_EVENTS.reminderConfirm, 'reminderConfirm'],
  [FLOWBAR_EVENTS.emailConfirm, 'email'],
  [FLOWBAR_EVENTS.whatsappConfirm, 'whatsapp'],
  [FLOWBAR_EVENTS.dictionaryConfirm, 'dictionary'],
  [FLOWBAR_EVENTS.snippetConfirm, 'snippet'],
  [FLOWBAR_EVENTS.noteConfirm, 'note'],
  [FLOWBAR_EVENTS.recordingPreview, 'recording'],
  [FLOWBAR_EVENTS.documentPreview, 'documentPreview'],
  [FLOWBAR_EVENTS.summary, 'summary'],
  [FLOWBAR_EVENTS.cloudFailure, 'cloudFailure'],
  [FLOWBAR_EVENTS.cloudAsk, 'cloudAsk'],
];

// The two largest cards, which many bars never show, keep the bar's first load small: the document
// preview (page drawing, find and zoom) and the cloud quick entry each fetch their script when first
// shown, the preview like the PDF renderer it waits for.
const DocumentPreviewCard = fetchedOnFirstShow(
  async () => (await import('./document_preview/document_preview_card')).DocumentPreviewCard,
);
const QuickEntryCard = fetchedOnFirstShow(async () => (await import('./quick_entry/quick_entry_card')).QuickEntryCard);

// Cards that, while shown, keep the quick entry from opening.
const DRAFT_CARDS: ReadonlySet<CardKind> = new Set(['email', 'whatsapp', 'dictionary', 'snippet', 'note']);

function isObject(payload: unknown): payload is Record<string, unknown> {
  return typeof payload === 'object' && payload !== null;
}

export function BarRoot() {
  const texts = useBarTexts();
  const words = texts.overlay;
  const platform = usePlatform();

  const [dictationState, setDictationState] = useState<string>('idle');
  const levels = useRef<number[]>([]);
  const [status, setStatus] = useState<FlowbarStatus | null>(null);
  const statusTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const [typedArmed, setTypedArmed] = useState(false);
  const [accentName, setAccentName] = useState<unknown>('magenta');
  const [corner, setCorner] = useState<OverlayCorner>('bottom_right');
  const [card, setCard] = useState<OpenCard | null>(null);
  const [dueReminder, setDueReminder] = useState<FlowbarReminder | null>(null);
  // The e-mail or WhatsApp card hides while its own send is under way.
  const [sending, setSending] = useState(false);
  const [reported, setReported] = useState<{ opening: number; height: number } | null>(null);
  const openings = useRef(0);
  const lastEscapeMs = useRef(0);
  const escape = useRef<(() => void) | null>(null);
  const quickEntryResult = useRef<((result: QuickEntryResult) => void) | null>(null);

  const accent = accentFor(accentName);
  const dictating = isDictating(dictationState);

  let shown: 'card' | 'due' | null = null;
  if (card && isCardShown(card.kind, dictating, sending)) shown = 'card';
  else if (dueReminder && !dictating) shown = 'due';

  // A card event with a payload closes every other card but the due reminder, without any command,
  // and opens its own.
  const openCard = useCallback((next: Omit<OpenCard, 'opening'>) => {
    openings.current += 1;
    setCard({ ...next, opening: openings.current } as OpenCard);
  }, []);
  const closeKind = useCallback((kind: CardKind) => {
    setCard((current) => (current?.kind === kind ? null : current));
  }, []);

  const closeQuickEntry = useCallback(() => {
    closeKind('quickEntry');
    void closeCloudQuickEntry();
  }, [closeKind]);

  // The newest view of the page, for the event handlers registered once at mount.
  const latest = useRef({ card, shown, dictating });
  latest.current = { card, shown, dictating };

  const showStatus = useCallback((next: FlowbarStatus) => {
    if (statusTimer.current !== null) clearTimeout(statusTimer.current);
    statusTimer.current = null;
    setStatus(next);
    if (next.sticky === true) return;
    statusTimer.current = setTimeout(
      () => {
        statusTimer.current = null;
        setStatus(null);
      },
      next.ok === true ? STATUS_OK_MS : STATUS_FAILURE_MS,
    );
  }, []);

  const routeEscape = useRef<() => void>(() => {});
  routeEscape.current = () => {
    if (platform === 'windows') {
      const now = Date.now();
      if (now - lastEscapeMs.current < ESCAPE_DEBOUNCE_MS) return;
      lastEscapeMs.current = now;
    }
    escape.current?.();
  };

  const toggleQuickEntry = useRef<() => void>(() => {});
  toggleQuickEntry.current = () => {
    const now = latest.current;
    if (now.card?.kind === 'quickEntry') {
      closeQuickEntry();
      return;
    }
    if (now.dictating) return;
    if (now.shown === 'card' && now.card && DRAFT_CARDS.has(now.card.kind)) return;
    openCard({ kind: 'quickEntry', payload: null });
    void openCloudQuickEntry();
  };

  useEffect(() => {
    const subscriptions = [
      listenEvent(FLOWBAR_EVENTS.state, (payload) => {
        if (!isObject(payload) || typeof payload.state !== 'string') return;
        const next = payload.state;
        setDictationState(next);
        if (next === 'recording' || next === 'locked') {
          // A new dictation closes the pull-up list and the summary.
          setCard((current) => (current?.kind === 'pullup' || current?.kind === 'summary' ? null : current));
        }
      }),
      listenEvent(FLOWBAR_EVENTS.waveform, (payload) => {
        if (isObject(payload) && Array.isArray(payload.bars)) levels.current = payload.bars as number[];
      }),
      listenEvent(FLOWBAR_EVENTS.status, (payload) => {
        if (isObject(payload) && typeof payload.text === 'string') showStatus(payload as unknown as FlowbarStatus);
      }),
      listenEvent(FLOWBAR_EVENTS.statusClear, () => {
        if (statusTimer.current !== null) clearTimeout(statusTimer.current);
        statusTimer.current = null;
        setStatus(null);
      }),
      listenEvent(FLOWBAR_EVENTS.settings, (payload) => {
        if (!isObject(payload)) return;
        setAccentName(payload.accent);
        setCorner(payload.overlay_corner === 'top_right' ? 'top_right' : 'bottom_right');
      }),
      // The retry worked: its answer comes as a summary.
      listenEvent(FLOWBAR_EVENTS.cloudFailureClear, () => closeKind('cloudFailure')),
      listenEvent(FLOWBAR_EVENTS.typedArmed, (payload) => setTypedArmed(payload === true)),
      listenEvent(FLOWBAR_EVENTS.globalEscape, () => routeEscape.current()),
      listenEvent(FLOWBAR_EVENTS.quickEntryToggle, () => toggleQuickEntry.current()),
      listenEvent(FLOWBAR_EVENTS.quickEntryResult, (payload) => {
        if (isObject(payload)) quickEntryResult.current?.(payload as unknown as QuickEntryResult);
      }),
      listenEvent(FLOWBAR_EVENTS.reminder, (payload) => {
        setDueReminder(isObject(payload) && typeof payload.id === 'number' ? (payload as unknown as FlowbarReminder) : null);
      }),
      ...CARD_EVENTS.map(([name, kind]) =>
        listenEvent(name, (payload) => {
          if (isObject(payload)) openCard({ kind, payload } as unknown as Omit<OpenCard, 'opening'>);
          else closeKind(kind);
        }),
      ),
    ];
    const release = holdSubscriptions(subscriptions);
    let mounted = true;
    void getSettings().then((settings) => {
      if (!mounted) return;
      setAccentName(settings.accent_color);
      setCorner(settings.overlay_corner === 'top_right' ? 'top_right' : 'bottom_right');
    });
    return () => {
      mounted = false;
      release();
      if (statusTimer.current !== null) clearTimeout(statusTimer.current);
      statusTimer.current = null;
    };
  }, [showStatus, openCard, closeKind]);

  // Escape from the page's own keyboard, on Windows, where the bar window can hold the focus.
  useEffect(() => {
    if (platform !== 'windows') return undefined;
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') routeEscape.current();
    };
    document.addEventListener('keydown', onKey);
    return () => document.removeEventListener('keydown', onKey);
  }, [platform]);

  const reportHeight = useCallback((opening: number, height: number) => {
    setReported((previous) => (previous?.opening === opening && previous.height === height ? previous : { opening, height }));
  }, []);

  const pillWords = words;
  let content: Size;
  if (shown === 'card' && card) {
    const height = reported?.opening === card.opening ? reported.height : initialCardHeight(card, corner, texts);
    content = cardSize(height, card.kind);
  } else if (shown === 'due') {
    content = cardSize(DUE_REMINDER_HEIGHT);
  } else {
    content = pillContentSize(dictationState, status, pillWords);
  }
  const cloudAskShown = shown === 'card' && card?.kind === 'cloudAsk';
  useWindowSizing(content, cloudAskShown);

  const shell: CardShell = useMemo(
    () => ({ accent, dictating, corner, platform, escape, reportHeight }),
    [accent, dictating, corner, platform, reportHeight],
  );

  const text = pillText(dictationState, status, pillWords);
  const idleDot = shown === null && dictationState === 'idle' && !status;
  let label: string;
  const shownLabel = shown === 'card' && card ? cardLabel(card, texts) : shown === 'due' && dueReminder ? words.ariaReminder(dueReminder.text) : null;
  if (shownLabel !== null) label = shownLabel;
  else if (dictationState === 'locked') label = `Kovi ${words.locked}`;
  else if (dictationState === 'recording') label = `Kovi ${words.listening}`;
  else if (dictationState === 'idle') label = `Kovi ${words.idleLabel}`;
  else label = `Kovi ${text}`;

  const glass: CSSProperties = {
    background: `linear-gradient(to bottom, ${tokenSurfaces.glass.fillTop} 0%, ${tokenSurfaces.glass.fillBottom} 100%)`,
    border: `1px solid ${tokenSurfaces.glass.border}`,
    boxShadow: `${tokenSurfaces.glass.innerHighlight}, inset 0 -54px 80px -58px ${accent.soft}`,
  };
  let look: CSSProperties;
  const statusShown = shown === null && status !== null;
  if ((shown === 'card' && card?.kind === 'cloudFailure') || shown === 'due' || (statusShown && isFailure(status))) {
    look = { background: tokenSurfaces.errorBase, border: `1px solid ${tokenSurfaces.errorBorder}`, boxShadow: tokenSurfaces.glass.innerHighlight };
  } else if (statusShown) {
    look = { background: tokenSurfaces.successBase, border: `1px solid ${tokenSurfaces.successBorder}`, boxShadow: tokenSurfaces.glass.innerHighlight };
  } else if (idleDot && typedArmed) {
    look = { background: accent.bright, border: `1px solid ${tokenSurfaces.cardBorder}`, boxShadow: tokenSurfaces.shadow };
  } else {
    look = glass;
  }
  const pulsing = shown === 'card' && card !== null && dictating && takesDictation(card.kind);
  if (pulsing) {
    look = { ...look, border: `${PULSING_BORDER}px solid ${accent.bright}`, animation: 'cardBorderPulse 1.8s ease-in-out infinite' };
  }
  // A card's padding is counted from the frame's outer edge: its height budget has no room for the
  // border, so the border takes its width from the padding.
  const border = pulsing ? PULSING_BORDER : 1;

  const isCard = shown !== null;
  const recordingPill = !isCard && (dictationState === 'recording' || dictationState === 'locked');
  const frame: CSSProperties = {
    ...look,
    width: content.width,
    height: content.height,
    flexShrink: 0,
    borderRadius: isCard ? tokenGeometry.pillCardRadius : 9999,
    padding: isCard ? `${CARD_PADDING.vertical - border}px ${CARD_PADDING.horizontal - border}px` : idleDot ? 0 : recordingPill ? '0 16px' : '10px 20px',
    display: 'flex',
    flexDirection: 'column',
    alignItems: isCard ? 'stretch' : 'center',
    justifyContent: isCard ? 'flex-start' : 'center',
    overflow: 'hidden',
    color: tokenColors.pillText,
    fontSize: 13,
    fontFamily: tokenFonts.apple,
    userSelect: 'none',
    cursor: idleDot ? 'pointer' : 'default',
    transition: `width ${MORPH_MS}ms cubic-bezier(0.05,0.6,0.4,0.95), height ${MORPH_MS}ms cubic-bezier(0.05,0.6,0.4,0.95), background 150ms ease, border-color 150ms ease`,
  };

  const shownCard = shown === 'card';
  return (
    <CardShellContext.Provider value={shell}>
      <style>{barKeyframes(accent)}</style>
      <div
        style={{
          height: '100%',
          padding: WINDOW_MARGIN,
          display: 'flex',
          flexDirection: 'column',
          alignItems: 'flex-end',
          justifyContent: corner === 'top_right' ? 'flex-start' : 'flex-end',
        }}
      >
        <div
          data-bar-frame=""
          role="group"
          aria-label={label}
          title={idleDot ? words.openNuvra : undefined}
          onClick={idleDot ? () => void openHub() : undefined}
          style={frame}
        >
          {card && (
            <Slot key={card.opening} shown={shownCard}>
              {renderCard(card, shownCard, closeKind, closeQuickEntry, setSending, quickEntryResult)}
            </Slot>
          )}
          {dueReminder && (
            <Slot shown={shown === 'due'}>
              <DueReminderCard key={dueReminder.id} reminder={dueReminder} visible={shown === 'due'} close={() => setDueReminder(null)} />
            </Slot>
          )}
          {!isCard && <PillContent state={dictationState} status={status} text={text} accent={accent} levels={levels} />}
        </div>
      </div>
    </CardShellContext.Provider>
  );
}

// Keeps an open card mounted while it is hidden, so that its edits survive a dictation.
function Slot({ shown, children }: { shown: boolean; children: ReactNode }) {
  return <div style={{ display: shown ? 'flex' : 'none', flexDirection: 'column', flex: 1, minHeight: 0 }}>{children}</div>;
}

function renderCard(
  card: OpenCard,
  visible: boolean,
  closeKind: (kind: CardKind) => void,
  closeQuickEntry: () => void,
  setSending: (sending: boolean) => void,
  quickEntryResult: { current: ((result: QuickEntryResult) => void) | null },
) {
  const common = { opening: card.opening, visible, close: () => closeKind(card.kind) };
  switch (card.kind) {
    case 'pullup':
      return <PullUpCard {...common} payload={card.payload} />;
    case 'reminderConfirm':
      return <ReminderConfirmCard {...common} payload={card.payload} />;
    case 'email':
      return <EmailCard {...common} payload={card.payload} setSending={setSending} />;
    case 'whatsapp':
      return <WhatsappCard {...common} payload={card.payload} setSending={setSending} />;
    case 'dictionary':
      return <DictionaryCard {...common} payload={card.payload} />;
    case 'snippet':
      return <SnippetCard {...common} payload={card.payload} />;
    case 'quickEntry':
      return <QuickEntryCard {...common} payload={null} close={closeQuickEntry} results={quickEntryResult} />;
    case 'note':
      return <NoteCard {...common} payload={card.payload} />;
    case 'recording':
      return <RecordingCard {...common} payload={card.payload} />;
    case 'documentPreview':
      return <DocumentPreviewCard {...common} payload={card.payload} />;
    case 'summary':
      return <SummaryCard {...common} payload={card.payload} />;
    case 'cloudFailure':
      return <CloudFailureCard {...common} payload={card.payload} />;
    case 'cloudAsk':
      return <CloudAskCard {...common} payload={card.payload} />;
  }
}
