// An e-mail drafted by voice: recipients (names are matched to contacts), subject and body, sent
// through the user's mail app.
import { useRef, useState } from 'react';

import { confirmPendingEmail, copyToClipboard, discardPendingEmail } from '../../bridge/commands';
import type { FlowbarEmailConfirm } from '../../bridge/types';
import { Icon } from '../../design/icons';
import { tokenColors } from '../../design/tokens';
import { useTexts } from '../../texts/providers';
import { useCardShell, useEscapeAction, useReportHeight, type CardProps } from '../card_context';
import { ActionButton, CardColumn, CardFooter, CardHeader, FONT, TextButton, areaStyle, fieldStyle } from '../pieces';
import { useCopiedMark } from '../summary/summary_card';
import { emailRecipients } from './contact_matching';
import { useBodyFocus, useContacts, useDraftSend } from './draft_card';
import { emailHeight } from './email_height';

export interface DraftCardProps<P> extends CardProps<P> {
  setSending: (sending: boolean) => void;
}

export function EmailCard({ payload, opening, visible, close, setSending }: DraftCardProps<FlowbarEmailConfirm>) {
  const words = useTexts().overlay;
  const { accent, dictating, platform } = useCardShell();
  const contacts = useContacts();
  const [recipients, setRecipients] = useState(payload.to_email);
  const [subject, setSubject] = useState(payload.subject);
  const [body, setBody] = useState(payload.body);
  const [copied, markCopied] = useCopiedMark<true>();
  const bodyField = useRef<HTMLTextAreaElement>(null);
  const send = useDraftSend(close, setSending);
  const resolved = emailRecipients(recipients, contacts);
  const hasName = Boolean(payload.to_name);
  useReportHeight(opening, emailHeight({ hasName, body, matchedLines: resolved.matched.length, failure: send.failed }));
  useBodyFocus(bodyField, visible, payload.body_cursor);

  const discard = () => {
    if (dictating) return;
    void discardPendingEmail();
    close();
  };
  useEscapeAction(visible, discard);
  const windows = platform === 'windows';
  const canSend = resolved.sent.includes('@') && !dictating;

  return (
    <CardColumn>
      <CardHeader icon="mail" label={words.confirmEmailHeading} colour={accent.bright} recording={dictating} />
      {hasName && <ToLine text={words.to(payload.to_name)} />}
      <input
        value={recipients}
        placeholder={words.toEmailPlaceholder}
        onChange={(event) => setRecipients(event.target.value)}
        style={{ ...fieldStyle(FONT.action), flexShrink: 0 }}
      />
      {resolved.matched.map((contact, index) => (
        <div key={index} style={{ fontSize: FONT.action, color: tokenColors.pillTextMuted, flexShrink: 0, lineHeight: '20px' }}>
          {words.resolvedContact(contact.name, contact.email ?? '')}
        </div>
      ))}
      <input
        value={subject}
        onChange={(event) => setSubject(event.target.value)}
        style={{ ...fieldStyle(FONT.action), color: tokenColors.pillTextMuted, flexShrink: 0 }}
      />
      <textarea ref={bodyField} value={body} onChange={(event) => setBody(event.target.value)} style={areaStyle(FONT.body)} />
      {send.failed && (
        <div style={{ fontSize: FONT.action, color: tokenColors.error, flexShrink: 0, lineHeight: '20px' }}>
          {windows ? words.emailOpenFailed : words.emailSendFailed}
        </div>
      )}
      <CardFooter>
        <TextButton disabled={dictating} onClick={discard}>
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
          <ActionButton
            accent={accent}
            icon="check"
            disabled={!canSend}
            onClick={() => send.start(() => confirmPendingEmail(resolved.sent, subject, body))}
          >
            {windows ? words.openInMailApp : words.send}
          </ActionButton>
        </div>
      </CardFooter>
    </CardColumn>
  );
}

export function ToLine({ text }: { text: string }) {
  return (
    <div
      style={{
        fontSize: FONT.heading,
        fontWeight: 600,
        whiteSpace: 'nowrap',
        overflow: 'hidden',
        textOverflow: 'ellipsis',
        flexShrink: 0,
        lineHeight: '25px',
      }}
    >
      {text}
    </div>
  );
}
