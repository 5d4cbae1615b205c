// An e-mail drafted by voice: recipients (names are matched to contacts), subject and body, sent
// through the user's mail app.
import { useRef, useState } from 'react';

import { confirmPendingEmail, discardPendingEmail } from '../../bridge/commands';
import type { FlowbarEmailConfirm } from '../../bridge/types';
import { tokenColors } from '../../design/tokens';
import { useBarTexts } from '../../texts/bar_texts';
import { useCardShell, useEscapeAction, useReportHeight, type CardProps } from '../card_context';
import { CardColumn, CardHeader, FONT, areaStyle, fieldStyle } from '../pieces';
import { emailRecipients } from './contact_matching';
import { DraftFooter, DraftNote, useBodyFocus, useContacts, useDraftSend } from './draft_card';
import { emailHeight } from './email_height';

export interface DraftCardProps<P> extends CardProps<P> {
  setSending: (sending: boolean) => void;
}

export function EmailCard({ payload, opening, visible, close, setSending }: DraftCardProps<FlowbarEmailConfirm>) {
  const words = useBarTexts().overlay;
  const { accent, dictating, platform } = useCardShell();
  const contacts = useContacts();
  const [recipients, setRecipients] = useState(payload.to_email);
  const [subject, setSubject] = useState(payload.subject);
  const [body, setBody] = useState(payload.body);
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
        <DraftNote key={index} colour={tokenColors.pillTextMuted}>
          {words.resolvedContact(contact.name, contact.email ?? '')}
        </DraftNote>
      ))}
      <input
        value={subject}
        onChange={(event) => setSubject(event.target.value)}
        style={{ ...fieldStyle(FONT.action), color: tokenColors.pillTextMuted, flexShrink: 0 }}
      />
      <textarea ref={bodyField} value={body} onChange={(event) => setBody(event.target.value)} style={areaStyle(FONT.body)} />
      {send.failed && (
        <DraftNote colour={tokenColors.error}>{windows ? words.emailOpenFailed : words.emailSendFailed}</DraftNote>
      )}
      <DraftFooter
        body={body}
        sendLabel={windows ? words.openInMailApp : words.send}
        canSend={canSend}
        onSend={() => send.start(() => confirmPendingEmail(resolved.sent, subject, body))}
        onDiscard={discard}
      />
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
