// A WhatsApp message drafted by voice: the recipient (a number, or a contact's name) and the body.
import { useRef, useState } from 'react';

import { confirmPendingWhatsapp, discardPendingWhatsapp } from '../../bridge/commands';
import type { FlowbarWhatsappConfirm } from '../../bridge/types';
import { tokenColors } from '../../design/tokens';
import { useBarTexts } from '../../texts/bar_texts';
import { useCardShell, useEscapeAction, useReportHeight } from '../card_context';
import { whatsappRecipient } from '../email/contact_matching';
import { DraftFooter, DraftNote, useBodyFocus, useContacts, useDraftSend } from '../email/draft_card';
import { ToLine, type DraftCardProps } from '../email/email_card';
import { CardColumn, CardHeader, FONT, areaStyle, fieldStyle } from '../pieces';
import { whatsappHeight } from './whatsapp_height';

export function WhatsappCard({ payload, opening, visible, close, setSending }: DraftCardProps<FlowbarWhatsappConfirm>) {
  const words = useBarTexts().overlay;
  const { accent, dictating } = useCardShell();
  const contacts = useContacts();
  const [recipient, setRecipient] = useState(payload.to_phone);
  const [body, setBody] = useState(payload.body);
  const [failure, setFailure] = useState<string | null>(null);
  const bodyField = useRef<HTMLTextAreaElement>(null);
  const send = useDraftSend(close, setSending);
  const resolved = whatsappRecipient(recipient, contacts);
  const hasName = Boolean(payload.to_name);
  useReportHeight(opening, whatsappHeight({ hasName, body, matched: resolved.matched !== null, failure: failure !== null }));
  useBodyFocus(bodyField, visible, payload.body_cursor);

  const discard = () => {
    if (dictating) return;
    void discardPendingWhatsapp();
    close();
  };
  useEscapeAction(visible, discard);
  const canSend = /\d/.test(resolved.phone) && !dictating;

  return (
    <CardColumn>
      <CardHeader icon="mail" label={words.confirmWhatsappHeading} colour={accent.bright} recording={dictating} />
      {hasName && <ToLine text={words.to(payload.to_name)} />}
      <input
        value={recipient}
        placeholder={words.toPhonePlaceholder}
        onChange={(event) => setRecipient(event.target.value)}
        style={{ ...fieldStyle(FONT.action), flexShrink: 0 }}
      />
      {resolved.matched && (
        <DraftNote colour={tokenColors.pillTextMuted}>
          {words.resolvedContact(resolved.matched.name, resolved.matched.phone ?? '')}
        </DraftNote>
      )}
      <textarea ref={bodyField} value={body} onChange={(event) => setBody(event.target.value)} style={areaStyle(FONT.body)} />
      {failure !== null && <DraftNote colour={tokenColors.error}>{failure}</DraftNote>}
      <DraftFooter
        body={body}
        sendLabel={words.send}
        canSend={canSend}
        onSend={() =>
          send.start(async () => {
            const failed = await confirmPendingWhatsapp(resolved.phone, body);
            setFailure(failed);
            return failed === null;
          })
        }
        onDiscard={discard}
      />
    </CardColumn>
  );
}
