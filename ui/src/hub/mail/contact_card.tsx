// One saved contact: its avatar, name and ways to reach it. The whole card opens the editor; the
// delete button in its corner shows while the pointer is over the card.
import type { KeyboardEvent, MouseEvent } from 'react';

import type { ContactEntry } from '../../bridge/types';
import { Icon } from '../../design/icons';
import { useTexts } from '../../texts/providers';
import { ConfirmButton } from '../components/confirm_button';
import { revealStyle, useRevealOnHover } from '../components/list_editor';
import { themeVars } from '../theme';
import { avatarColor, contactInitials } from './contact_rules';

export interface ContactCardProps {
  contact: ContactEntry;
  onEdit: () => void;
  onRemove: () => void;
}

export function ContactCard({ contact, onEdit, onRemove }: ContactCardProps) {
  const texts = useTexts().mail;
  const reveal = useRevealOnHover();
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.target !== event.currentTarget) return;
    if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      onEdit();
    }
  };
  // Nothing inside the corner reaches the card's own click or keys.
  const keep = (event: MouseEvent | KeyboardEvent) => event.stopPropagation();
  const detail = { fontSize: 12, color: themeVars.textMuted, overflowWrap: 'anywhere' as const };

  return (
    <div
      role="button"
      tabIndex={0}
      aria-label={texts.edit}
      data-contact={contact.name}
      onClick={onEdit}
      onKeyDown={onKeyDown}
      {...reveal.handlers}
      style={{
        position: 'relative',
        display: 'flex',
        flexDirection: 'column',
        alignItems: 'center',
        textAlign: 'center',
        gap: 4,
        minWidth: 0,
        padding: '20px 14px 18px',
        borderRadius: 14,
        background: themeVars.cardBgSubtle,
        boxShadow: themeVars.shadowSoft,
        cursor: 'pointer',
      }}
    >
      <div
        aria-hidden="true"
        style={{
          width: 46,
          height: 46,
          borderRadius: 12,
          marginBottom: 6,
          display: 'flex',
          alignItems: 'center',
          justifyContent: 'center',
          background: avatarColor(contact),
          color: themeVars.onAccent,
          fontSize: 15,
          fontWeight: 700,
        }}
      >
        {contactInitials(contact.name)}
      </div>
      <div style={{ fontSize: 14.5, fontWeight: 600, color: themeVars.textStrong, overflowWrap: 'anywhere', maxWidth: '100%' }}>
        {contact.name}
      </div>
      {contact.email && <div style={{ ...detail, maxWidth: '100%' }}>{contact.email}</div>}
      {contact.phone && <div style={{ ...detail, maxWidth: '100%' }}>{contact.phone}</div>}
      <div
        data-contact-remove=""
        onClick={keep}
        onKeyDown={keep}
        // On the card's own colour, so the armed pair reads clearly where it overlaps the avatar.
        style={{
          position: 'absolute',
          top: 8,
          right: 8,
          borderRadius: 10,
          background: themeVars.cardBgSubtle,
          cursor: 'default',
          ...revealStyle(reveal.shown),
        }}
      >
        <ConfirmButton confirmLabel={texts.deleteIt} onConfirm={onRemove}>
          <Icon name="close" size={13} style={{ display: 'block' }} />
        </ConfirmButton>
      </div>
    </div>
  );
}
