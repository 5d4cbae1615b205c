// A small chat with the cloud model. The conversation and the model's memory of it live only in this
// card: each opening mounts it anew, and closing forgets them.
import { useEffect, useLayoutEffect, useRef, useState, type CSSProperties } from 'react';

import {
  captureCloudQuickEntryScreenshot,
  clearCloudQuickEntryAttachment,
  copyToClipboard,
  pickCloudQuickEntryFile,
  sendCloudQuickEntry,
} from '../../bridge/commands';
import type { QuickEntryAttachment, QuickEntryResult } from '../../bridge/types';
import { Icon } from '../../design/icons';
import { tokenColors } from '../../design/tokens';
import { useBarTexts } from '../../texts/bar_texts';
import { cloudFailureText } from '../cloud_failure/cloud_failure_height';
import { useCardShell, useEscapeAction, useFieldEscape, useReportHeight, type CardProps } from '../card_context';
import { CardHeader, FONT, IconButton, Orb, keepFocus } from '../pieces';
import { useCopiedMark } from '../summary/summary_card';
import { quickEntryHeight } from './quick_entry_height';

export interface QuickEntryMessage {
  role: 'user' | 'assistant';
  text: string;
}

export interface QuickEntryCardProps extends CardProps<null> {
  // Where the shell hands this opening the result events.
  results: { current: ((result: QuickEntryResult) => void) | null };
}

// The failure code a call that never reached the core is shown as.
const LOST_CALL_CODE = 'provider_error';

export function QuickEntryCard({ opening, visible, close, results }: QuickEntryCardProps) {
  const texts = useBarTexts();
  const words = texts.overlay;
  const { accent, dictating, corner } = useCardShell();
  const [conversation, setConversation] = useState<QuickEntryMessage[]>([]);
  const memory = useRef<string | null>(null);
  const [input, setInput] = useState('');
  const [waiting, setWaiting] = useState(false);
  const [failure, setFailure] = useState<string | null>(null);
  const [menuOpen, setMenuOpen] = useState(false);
  const [attachment, setAttachment] = useState<QuickEntryAttachment | null>(null);
  const [busy, setBusy] = useState(false);
  const [copied, markCopied] = useCopiedMark<number>();
  // Whether this opening has a question whose result has not come.
  const inFlight = useRef(false);
  const field = useRef<HTMLInputElement>(null);
  const scroller = useRef<HTMLDivElement>(null);
  const lastUser = useRef<HTMLDivElement>(null);
  const mounted = useRef(true);
  const ownEscape = useFieldEscape();

  useReportHeight(
    opening,
    quickEntryHeight({ messages: conversation, waiting, failure: failure !== null, chip: attachment !== null, corner }),
  );

  const finish = (result: QuickEntryResult) => {
    if (!inFlight.current) return;
    inFlight.current = false;
    setWaiting(false);
    if (result.status === 'ok') {
      setFailure(null);
      setConversation((current) => [...current, { role: 'assistant', text: (result.text ?? '').trim() }]);
      if (typeof result.memory === 'string' && result.memory !== '') memory.current = result.memory;
    } else {
      setFailure(typeof result.code === 'string' ? result.code : LOST_CALL_CODE);
    }
  };
  const latestFinish = useRef(finish);
  latestFinish.current = finish;

  useEffect(() => {
    mounted.current = true;
    const take = (result: QuickEntryResult) => latestFinish.current(result);
    results.current = take;
    return () => {
      mounted.current = false;
      if (results.current === take) results.current = null;
    };
  }, [results]);

  // The question field holds the focus whenever it can take input.
  useEffect(() => {
    if (visible && !waiting && !busy) field.current?.focus();
  }, [visible, waiting, busy]);

  // A dictation that starts lands its text in the question field.
  useLayoutEffect(() => {
    if (!dictating) return;
    setMenuOpen(false);
    const element = field.current;
    if (!element) return;
    element.focus();
    element.setSelectionRange(element.value.length, element.value.length);
  }, [dictating]);

  // The newest question stands at the top of the conversation, else the end shows.
  useLayoutEffect(() => {
    const box = scroller.current;
    if (!box) return;
    if (lastUser.current) box.scrollTop += lastUser.current.getBoundingClientRect().top - box.getBoundingClientRect().top;
    else box.scrollTop = box.scrollHeight;
  }, [conversation, waiting, failure]);

  const closeCard = () => {
    if (dictating) return;
    close();
  };
  useEscapeAction(visible, () => {
    if (menuOpen) setMenuOpen(false);
    else closeCard();
  });

  const sendQuestion = () => {
    const question = input.trim();
    if (question === '' || waiting || busy || dictating) return;
    setConversation((current) => [...current, { role: 'user', text: question }]);
    setInput('');
    setFailure(null);
    setWaiting(true);
    // The core takes the attachment with this question.
    setAttachment(null);
    inFlight.current = true;
    void sendCloudQuickEntry(question, memory.current).then((taken) => {
      // A call the core never took sends no result: stop waiting for one.
      if (!taken && mounted.current) latestFinish.current({ status: 'failed', code: LOST_CALL_CODE, retry_id: null, needs_settings: false });
    });
  };

  const attach = (pick: () => Promise<QuickEntryAttachment | null>) => {
    setMenuOpen(false);
    setBusy(true);
    void pick().then((answer) => {
      if (!mounted.current) return;
      setBusy(false);
      if (answer) setAttachment(answer);
    });
  };

  const lastUserIndex = conversation.map((message) => message.role).lastIndexOf('user');
  const top = corner === 'top_right';

  const chip = attachment && (
    <div
      style={{
        display: 'flex',
        alignItems: 'center',
        gap: 6,
        alignSelf: 'flex-start',
        maxWidth: '100%',
        background: 'rgba(255,255,255,0.06)',
        border: '1px solid rgba(255,255,255,0.08)',
        borderRadius: 8,
        padding: '4px 6px',
        flexShrink: 0,
      }}
    >
      <Icon name={attachment.kind === 'image' ? 'screenshot' : 'file'} size={13} style={{ color: accent.bright }} />
      <span style={{ fontSize: FONT.action, color: tokenColors.pillTextMuted, overflow: 'hidden', textOverflow: 'ellipsis', whiteSpace: 'nowrap' }}>
        {attachment.kind === 'image' ? words.cloudQuickEntryScreenshotLabel : attachment.label}
      </span>
      <button
        type="button"
        aria-label={words.ariaCloudQuickEntryRemoveAttachment}
        title={words.ariaCloudQuickEntryRemoveAttachment}
        onMouseDown={keepFocus}
        onClick={() => {
          setAttachment(null);
          void clearCloudQuickEntryAttachment();
        }}
        style={{ border: 'none', background: 'transparent', padding: 0, color: tokenColors.pillTextMuted, display: 'inline-flex', cursor: 'pointer' }}
      >
        <Icon name="close" size={12} />
      </button>
    </div>
  );

  const menuItem: CSSProperties = {
    display: 'flex',
    alignItems: 'center',
    gap: 8,
    width: '100%',
    fontSize: FONT.action,
    padding: '7px 8px',
    borderRadius: 6,
    border: 'none',
    background: 'transparent',
    color: tokenColors.pillText,
    cursor: 'pointer',
    textAlign: 'left',
  };
  const clipDisabled = waiting || busy || dictating;
  const inputRow = (
    <div
      style={{
        position: 'relative',
        display: 'flex',
        alignItems: 'center',
        gap: 8,
        borderRadius: 999,
        background: 'rgba(255,255,255,0.06)',
        border: '1px solid rgba(255,255,255,0.08)',
        padding: '8px 8px 8px 12px',
        flexShrink: 0,
      }}
    >
      <Orb size={18} colour={accent.bright} glow={accent.glow} />
      <button
        type="button"
        aria-label={words.ariaCloudQuickEntryAttach}
        title={words.ariaCloudQuickEntryAttach}
        disabled={clipDisabled}
        onMouseDown={keepFocus}
        onClick={() => setMenuOpen((open) => !open)}
        style={{
          border: 'none',
          background: 'transparent',
          padding: 0,
          display: 'inline-flex',
          color: menuOpen ? accent.bright : tokenColors.pillTextMuted,
          cursor: clipDisabled ? 'default' : 'pointer',
          opacity: clipDisabled ? 0.45 : 1,
        }}
      >
        <Icon name="clip" size={15} />
      </button>
      <input
        ref={field}
        value={input}
        disabled={waiting || busy}
        placeholder={words.cloudQuickEntryPlaceholder}
        onChange={(event) => setInput(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === 'Enter') {
            event.preventDefault();
            sendQuestion();
          } else if (event.key === 'Escape' && menuOpen && ownEscape) {
            setMenuOpen(false);
          }
        }}
        style={{
          flex: 1,
          minWidth: 0,
          border: 'none',
          outline: 'none',
          background: 'transparent',
          color: tokenColors.pillText,
          fontSize: FONT.body,
        }}
      />
      {menuOpen && (
        <div
          role="menu"
          style={{
            position: 'absolute',
            left: 0,
            ...(top ? { top: 'calc(100% + 6px)' } : { bottom: 'calc(100% + 6px)' }),
            // Wide enough for the longest label on one line: the card's height budget counts one.
            minWidth: 168,
            whiteSpace: 'nowrap',
            background: 'rgba(30,30,32,0.98)',
            border: '1px solid rgba(255,255,255,0.1)',
            borderRadius: 10,
            padding: 4,
            boxShadow: '0 8px 24px rgba(0,0,0,0.32)',
            zIndex: 1,
          }}
        >
          <button type="button" role="menuitem" onMouseDown={keepFocus} onClick={() => attach(captureCloudQuickEntryScreenshot)} style={menuItem}>
            <Icon name="screenshot" size={FONT.action} style={{ color: accent.bright }} />
            {words.cloudQuickEntryTakeScreenshot}
          </button>
          <button type="button" role="menuitem" onMouseDown={keepFocus} onClick={() => attach(pickCloudQuickEntryFile)} style={menuItem}>
            <Icon name="file" size={FONT.action} style={{ color: tokenColors.pillTextMuted }} />
            {words.cloudQuickEntryAttachFile}
          </button>
        </div>
      )}
    </div>
  );

  const controls = (
    <div style={{ display: 'flex', flexDirection: 'column', gap: 8, flexShrink: 0 }}>
      <CardHeader
        orb
        orbThinking={waiting}
        label={words.cloudFailureHeading}
        colour={accent.bright}
        glow={accent.glow}
        recording={dictating}
        onClose={closeCard}
        closeLabel={words.ariaCloudQuickEntryClose}
      />
      {chip}
      {inputRow}
    </div>
  );

  const bubble = (role: QuickEntryMessage['role']): CSSProperties => ({
    maxWidth: '82%',
    alignSelf: role === 'user' ? 'flex-end' : 'flex-start',
    fontSize: FONT.body,
    lineHeight: 1.4,
    whiteSpace: 'pre-wrap',
    overflowWrap: 'anywhere',
    userSelect: 'text',
    padding: '9px 14px',
    borderRadius: role === 'user' ? '18px 18px 6px 18px' : '18px 18px 18px 6px',
    background: role === 'user' ? accent.soft : 'rgba(255,255,255,0.055)',
  });
  const failureText = failure !== null ? cloudFailureText(failure, texts) : '';
  const conversationBox = (
    <div
      ref={scroller}
      data-conversation=""
      style={{
        flex: 1,
        minHeight: 0,
        overflowY: 'auto',
        marginRight: -14,
        paddingRight: 14,
        display: 'flex',
        flexDirection: 'column',
        gap: 8,
        position: 'relative',
      }}
    >
      {conversation.map((message, index) => (
        <div
          key={index}
          ref={index === lastUserIndex ? lastUser : undefined}
          data-message={message.role}
          style={{ display: 'flex', flexDirection: 'column', alignItems: message.role === 'user' ? 'flex-end' : 'flex-start', flexShrink: 0 }}
        >
          <div style={bubble(message.role)}>{message.text}</div>
          <IconButton
            icon={copied === index ? 'check' : 'copy'}
            colour={copied === index ? accent.bright : undefined}
            title={words.copy}
            onClick={() => {
              void copyToClipboard(message.text);
              markCopied(index);
            }}
          />
        </div>
      ))}
      {waiting && (
        <div data-waiting="" style={{ ...bubble('assistant'), padding: '10px 14px', display: 'flex', gap: 5, flexShrink: 0 }}>
          {[0, 150, 300].map((delay) => (
            <span
              key={delay}
              style={{
                width: 5,
                height: 5,
                borderRadius: '50%',
                background: tokenColors.pillTextMuted,
                animation: `koviPulse 1.1s ease-in-out ${delay}ms infinite`,
              }}
            />
          ))}
        </div>
      )}
      {failure !== null && (
        <div data-failure="" style={{ fontSize: FONT.action, lineHeight: 1.4, color: tokenColors.error, flexShrink: 0 }}>
          {failureText}
        </div>
      )}
    </div>
  );

  return (
    <div style={{ display: 'flex', flexDirection: 'column', gap: 8, height: '100%', minHeight: 0 }}>
      {top ? (
        <>
          {controls}
          {conversationBox}
        </>
      ) : (
        <>
          {conversationBox}
          {controls}
        </>
      )}
    </div>
  );
}
