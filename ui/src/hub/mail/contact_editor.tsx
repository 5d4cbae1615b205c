// The card that adds a contact or edits one. Both reachability fields are checked on every keystroke;
// nothing is sent while either check fails.
import { useState } from 'react';

import type { ContactEntry } from '../../bridge/types';
import { useTexts } from '../../texts/providers';
import { EditorCard, EditorField, editorInputStyle, saveOnEnter, useFocusOnOpen } from '../components/list_editor';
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
  const first = useFocusOnOpen<HTMLInputElement>();

  const { emailFails, phoneFails } = checkContactFields(email, phone);
  const save = () => onSave(name, email, phone);
  const onKeyDown = saveOnEnter(save);
  const failing = (fails: boolean) => (fails ? { ...editorInputStyle, border: `1px solid ${themeVars.dangerDeep}` } : editorInputStyle);

  return (
    <EditorCard
      marker={{ 'data-contact-editor': contact === null ? 'adding' : 'editing' }}
      title={contact === null ? texts.addContactTitle : texts.editContactTitle}
      saveLabel={contact === null ? texts.addContactButton : texts.saveChanges}
      cancelLabel={texts.cancel}
      onSave={save}
      onCancel={onCancel}
      saveDisabled={emailFails || phoneFails}
    >
      <EditorField label={texts.nameLabel} hint={texts.nameHint}>
        <input
          ref={first}
          data-field="name"
          value={name}
          placeholder={texts.namePlaceholder}
          onChange={(event) => setName(event.target.value)}
          onKeyDown={onKeyDown}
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
          onKeyDown={onKeyDown}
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
          onKeyDown={onKeyDown}
          style={failing(phoneFails)}
        />
        {phoneFails && <FieldError text={texts.invalidPhone} field="phone" />}
      </EditorField>
    </EditorCard>
  );
}

function FieldError({ text, field }: { text: string; field: string }) {
  return (
    <span data-field-error={field} style={{ fontSize: 12, color: themeVars.dangerDeep }}>
      {text}
    </span>
  );
}
