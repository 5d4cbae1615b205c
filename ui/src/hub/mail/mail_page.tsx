// The Mail & WhatsApp page: the commands that draft e-mails and WhatsApp messages, the greeting and
// sign-off they use, and the contacts they may address by name.
import { useState } from 'react';

import { addContact, getContacts, removeContact, updateContact } from '../../bridge/commands';
import type { ContactEntry, Settings } from '../../bridge/types';
import { Icon } from '../../design/icons';
import { useTexts } from '../../texts/providers';
import { Card } from '../components/card';
import { HubButton } from '../components/hub_button';
import { editorCardKey, useKeyedList } from '../components/keyed_list';
import { SearchBox } from '../components/list_editor';
import { PageHeader } from '../components/page_header';
import { themeVars } from '../theme';
import { MailCommandTip } from './command_tip';
import { ContactCard } from './contact_card';
import { ContactEditor } from './contact_editor';
import { contactKey, contactToSave, filterContacts } from './contact_rules';
import { GreetingCard } from './greeting_card';

export interface MailPageProps {
  settings: Settings;
  onChange: (settings: Settings) => void;
  onOpenCommands: () => void;
}

// Anything but a list (a core that answered nothing) reads as no contacts.
async function loadContacts(): Promise<ContactEntry[]> {
  const answer = await getContacts();
  return Array.isArray(answer) ? answer : [];
}

export function MailPage({ settings, onChange, onOpenCommands }: MailPageProps) {
  const texts = useTexts().mail;
  const list = useKeyedList(loadContacts, contactKey);
  const [search, setSearch] = useState('');
  const { editor } = list;

  const save = (nameText: string, emailText: string, phoneText: string) => {
    const contact = contactToSave(nameText, emailText, phoneText);
    if (contact === null) return;
    list.commitEditor(
      () => addContact(contact.name, contact.email, contact.phone),
      (old) => updateContact(old.name, contact.name, contact.email, contact.phone),
    );
  };

  const shown = list.items === null ? null : filterContacts(list.items, search);

  return (
    <div data-page-view="mail" style={{ maxWidth: 1100, margin: '0 auto' }}>
      <div style={{ display: 'flex', alignItems: 'flex-start', gap: 16 }}>
        <div style={{ flex: 1, minWidth: 0 }}>
          <PageHeader title={texts.pageTitle} sub={texts.pageSub} />
        </div>
        <HubButton variant="soft" onClick={list.toggleAdding} style={{ display: 'inline-flex', alignItems: 'center', gap: 6, marginTop: 4 }}>
          <Icon name="plus" size={15} />
          {texts.addContact}
        </HubButton>
      </div>
      <div style={{ marginBottom: 8 }}>
        <MailCommandTip onOpenCommands={onOpenCommands} />
      </div>
      <div style={{ marginBottom: 14 }}>
        <GreetingCard settings={settings} onChange={onChange} />
      </div>
      <div style={{ marginBottom: 14 }}>
        <SearchBox placeholder={texts.searchPlaceholder} value={search} onChange={setSearch} />
      </div>
      {editor.mode !== 'closed' && (
        <div style={{ marginBottom: 16 }}>
          <ContactEditor
            key={editorCardKey(editor, contactKey)}
            contact={editor.mode === 'editing' ? editor.item : null}
            onSave={save}
            onCancel={list.closeEditor}
          />
        </div>
      )}
      {list.items !== null && shown !== null && shown.length === 0 && (
        <Card>
          <div data-contacts-empty="" style={{ textAlign: 'center', fontSize: 13.5, color: themeVars.textMuted }}>
            {list.items.length === 0 ? texts.emptyNoContacts : texts.noMatches(search)}
          </div>
        </Card>
      )}
      {shown !== null && shown.length > 0 && (
        <div data-contact-grid="" style={{ display: 'grid', gridTemplateColumns: 'repeat(auto-fill, minmax(220px, 1fr))', gap: 14 }}>
          {shown.map((contact) => (
            <ContactCard
              key={contact.name}
              contact={contact}
              onEdit={() => list.openEditor(contact)}
              onRemove={() => list.change(() => removeContact(contact.name), contact)}
            />
          ))}
        </div>
      )}
    </div>
  );
}
