// The card that adds a contact or edits one. Both reachability fields are checked on every keystroke;
// nothing is sent while either check fails.
import { useEffect, useRef, useState, type KeyboardEvent } from 'react';

import type { ContactEntry } from '../../bridge/types';
import { useTexts } from '../../texts/providers';
import { Card } from '../components/card';
import { HubButton } from '../components/hub_button';
import { EditorField, editorInputStyle } from '../components/list_editor';
import { themeVars } from '../theme';
import { checkContactFields } from './contact_rules';

export interface ContactEditorProps {
  // Null while adding.
  contact: ContactEntry | null;
  onSave: (name: string, email: string, phone: string) => void;
  onCancel: () => void;
}

export function ContactEditor({ contact, onSave, onCancel }: ContactEditorProps) {
  const texts = useTexts().mail;
  const [name, setName] = useState(contact?.name ?? '');
  const [email, setEmail] = useState(contact?.email ?? '');
  const [phone, setPhone] = useState(contact?.phone ?? '');
  const first = useRef<HTMLInputElement>(null);
  useEffect(() => first.current?.focus(), []);

  const { emailFails, phoneFails } = checkContactFields(email, phone);
  const save = () => onSave(name, email, phone);
  const saveOnEnter = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key !== 'Enter' || event.nativeEvent.isComposing) return;
    event.preventDefault();
    save();
  };
  const failing = (fails: boolean) => (fails ? { ...editorInputStyle, border: `1px solid ${themeVars.dangerDeep}` } : editorInputStyle);

  return (
    <div data-contact-editor={contact === null ? 'adding' : 'editing'}>
      <Card padding={18} style={{ background: themeVars.raised }}>
        <div style={{ fontSize: 15, fontWeight: 600, color: themeVars.textStrong, marginBottom: 14 }}>
          {contact === null ? texts.addContactTitle : texts.editContactTitle}
        </div>
        <div style={{ display: 'flex', flexDirection: 'column', gap: 14 }}>
          <EditorField label={texts.nameLabel} hint={texts.nameHint}>
            <input
              ref={first}
              data-field="name"
              value={name}
              placeholder={texts.namePlaceholder}
              onChange={(event) => setName(event.target.value)}
              onKeyDown={saveOnEnter}
              style={editorInputStyle}
            />
          </EditorField>
          <EditorField label={texts.emailLabel}>
            <input
              data-field="email"
              type="text"
              inputMode="email"
              value={email}
              placeholder={texts.emailPlaceholder}
              aria-invalid={emailFails}
              onChange={(event) => setEmail(event.target.value)}
              onKeyDown={saveOnEnter}
              style={failing(emailFails)}
            />
            {emailFails && <FieldError text={texts.invalidEmail} field="email" />}
          </EditorField>
          <EditorField label={texts.phoneLabel} hint={texts.phoneHint}>
            <input
              data-field="phone"
              type="text"
              inputMode="tel"
              value={phone}
              placeholder={texts.phonePlaceholder}
              aria-invalid={phoneFails}
              onChange={(event) => setPhone(event.target.value)}
              onKeyDown={saveOnEnter}
              style={failing(phoneFails)}
            />
            {phoneFails && <FieldError text={texts.invalidPhone} field="phone" />}
          </EditorField>
        </div>
        <div style={{ display: 'flex', gap: 8, marginTop: 16 }}>
          <HubButton variant="accent" disabled={emailFails || phoneFails} onClick={save}>
            {contact === null ? texts.addContactButton : texts.saveChanges}
          </HubButton>
          <HubButton variant="ghost" onClick={onCancel}>
            {texts.cancel}
          </HubButton>
        </div>
      </Card>
    </div>
  );
}

function FieldError({ text, field }: { text: string; field: string }) {
  return (
    <span data-field-error={field} style={{ fontSize: 12, color: themeVars.dangerDeep }}>
      {text}
    </span>
  );
}
