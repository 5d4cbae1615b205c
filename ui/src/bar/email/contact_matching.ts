// Recipients typed by name are matched against the contacts: first a contact whose name equals the
// typed one, then one whose name starts with it, comparing without case, accents or surrounding blanks.
import type { ContactEntry } from '../../bridge/types';

const FOLDED: Record<string, string> = {};
for (const [plain, marked] of [
  ['a', 'áàäâ'],
  ['e', 'éèëê'],
  ['i', 'íìïî'],
  ['o', 'óòöô'],
  ['u', 'úùüû'],
  ['n', 'ñ'],
] as const) {
  for (const letter of marked) FOLDED[letter] = plain;
}

export function foldName(name: string): string {
  return [...name.trim().toLowerCase()].map((letter) => FOLDED[letter] ?? letter).join('');
}

export function findContact(contacts: readonly ContactEntry[], typed: string, field: 'email' | 'phone'): ContactEntry | null {
  const wanted = foldName(typed);
  const usable = contacts.filter((contact) => typeof contact[field] === 'string' && contact[field] !== '');
  return (
    usable.find((contact) => foldName(contact.name) === wanted) ??
    usable.find((contact) => foldName(contact.name).startsWith(wanted)) ??
    null
  );
}

export interface EmailRecipients {
  // What the main button sends, the parts joined with ", ".
  sent: string;
  matched: ContactEntry[];
}

// Parts with an at sign stay as typed; any other part becomes its contact's address when one matches.
export function emailRecipients(text: string, contacts: readonly ContactEntry[]): EmailRecipients {
  const matched: ContactEntry[] = [];
  const parts = text
    .split(',')
    .map((part) => part.trim())
    .filter((part) => part !== '')
    .map((part) => {
      if (part.includes('@')) return part;
      const contact = findContact(contacts, part, 'email');
      if (!contact) return part;
      matched.push(contact);
      return contact.email!;
    });
  return { sent: parts.join(', '), matched };
}

export interface WhatsappRecipient {
  phone: string;
  matched: ContactEntry | null;
}

// A recipient made only of digits, "+", "-", blanks and parentheses is a number; anything else names
// a contact with a phone.
export function whatsappRecipient(text: string, contacts: readonly ContactEntry[]): WhatsappRecipient {
  const trimmed = text.trim();
  if (/^[\d+\-\s()]*$/.test(trimmed)) return { phone: text, matched: null };
  const contact = findContact(contacts, trimmed, 'phone');
  return contact ? { phone: contact.phone!, matched: contact } : { phone: text, matched: null };
}
