// What the e-mail and WhatsApp cards share: the contacts, the focus of the body field, the send that
// hides the card until its answer, the small lines under the fields, and the footer with discard, copy
// and send.
import { useEffect, useLayoutEffect, useRef, useState, type ReactNode, type RefObject } from 'react';

import { copyToClipboard, getContacts } from '../../bridge/commands';
import type { ContactEntry } from '../../bridge/types';
import { Icon } from '../../design/icons';
import { useBarTexts } from '../../texts/bar_texts';
import { useCardShell } from '../card_context';
import { ActionButton, CardFooter, FONT, TextButton } from '../pieces';
import { useCopiedMark } from '../summary/summary_card';

// Loaded once per payload (each payload mounts the card anew).
export function useContacts(): ContactEntry[] {
  const [contacts, setContacts] = useState<ContactEntry[]>([]);
  useEffect(() => {
    let mounted = true;
    void getContacts().then((list) => {
      if (mounted) setContacts(list);
    });
    return () => {
      mounted = false;
    };
  }, []);
  return contacts;
}

// The body takes the focus with the caret at the payload's cursor whenever the card becomes shown.
export function useBodyFocus(field: RefObject<HTMLTextAreaElement | null>, visible: boolean, cursor: number): void {
  useLayoutEffect(() => {
    const element = field.current;
    if (!visible || !element) return;
    element.focus();
    const caret = Math.min(Math.max(0, cursor), element.value.length);
    element.setSelectionRange(caret, caret);
    // Only when the card becomes shown; the caret then stays where the user puts it.
  }, [visible]);
}

export interface DraftSend {
  // A failure is shown in the card (the e-mail card's line, or the WhatsApp text).
  failed: boolean;
  start: (send: () => Promise<boolean>) => void;
}

// The send hides the card (through `setSending`) until its answer; a success closes the card, a failure
// shows it again, though only once no dictation runs.
export function useDraftSend(close: () => void, setSending: (sending: boolean) => void): DraftSend {
  const { dictating } = useCardShell();
  const [inProgress, setInProgress] = useState(false);
  const [failed, setFailed] = useState(false);
  const [awaitingReturn, setAwaitingReturn] = useState(false);
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
      setSending(false);
    };
  }, [setSending]);

  useEffect(() => {
    if (awaitingReturn && !dictating) {
      setAwaitingReturn(false);
      setInProgress(false);
      setSending(false);
    }
  }, [awaitingReturn, dictating, setSending]);

  const start = (send: () => Promise<boolean>) => {
    if (inProgress || dictating) return;
    setInProgress(true);
    setSending(true);
    void send().then((ok) => {
      if (!mounted.current) return;
      if (ok) {
        close();
        return;
      }
      setFailed(true);
      setAwaitingReturn(true);
    });
  };
  return { failed, start };
}

// A one-line note under the fields: a matched contact, or a failed send.
export function DraftNote({ colour, children }: { colour: string; children: ReactNode }) {
  return <div style={{ fontSize: FONT.action, color: colour, flexShrink: 0, lineHeight: '20px' }}>{children}</div>;
}

interface DraftFooterProps {
  // What the copy button puts on the clipboard.
  body: string;
  sendLabel: string;
  canSend: boolean;
  onSend: () => void;
  onDiscard: () => void;
}

// Discard on the left; copy (with its check for a moment) and send on the right. Nothing but send
// works while a dictation runs, and send only when the card allows it.
export function DraftFooter({ body, sendLabel, canSend, onSend, onDiscard }: DraftFooterProps) {
  const words = useBarTexts().overlay;
  const { accent, dictating } = useCardShell();
  const [copied, markCopied] = useCopiedMark<true>();
  return (
    <CardFooter>
      <TextButton disabled={dictating} onClick={onDiscard}>
        {words.discard}
      </TextButton>
      <div style={{ display: 'flex', gap: 8 }}>
        <TextButton
          disabled={dictating}
          colour={copied ? accent.bright : undefined}
          onClick={() => {
            void copyToClipboard(body);
            markCopied(true);
          }}
        >
          <Icon name={copied ? 'check' : 'copy'} size={FONT.action} />
          {copied ? words.copied : words.copy}
        </TextButton>
        <ActionButton accent={accent} icon="check" disabled={!canSend} onClick={onSend}>
          {sendLabel}
        </ActionButton>
      </div>
    </CardFooter>
  );
}
