// What the contact editor accepts, how the list is searched, and how a contact card looks.
import type { ContactEntry } from '../../bridge/types';
import { filterBySearch } from '../components/keyed_list';

// Any character the core counts as a control character; the core drops an address holding one.
const CONTROL_CHARACTER = /\p{Cc}/u;

// An address the core will keep: text around exactly one at-sign, no blank anywhere, and a domain
// with a dot that neither begins nor ends with it. The core drops anything else without a word, so
// an address with a second at-sign is refused here rather than saved and then silently lost.
export function isPlausibleEmail(text: string): boolean {
  const address = text.trim();
  const at = address.indexOf('@');
  if (at < 0 || address.indexOf('@', at + 1) >= 0) return false;
  if (/\s/u.test(address) || CONTROL_CHARACTER.test(address)) return false;
  const local = address.slice(0, at);
  const domain = address.slice(at + 1);
  return local !== '' && domain !== '' && domain.includes('.') && !domain.startsWith('.') && !domain.endsWith('.');
}

// A number is judged by its digits alone (8 to 15 of them); separators and a plus sign are kept.
export function isPlausiblePhone(text: string): boolean {
  const digits = text.match(/[0-9]/g)?.length ?? 0;
  return digits >= 8 && digits <= 15;
}

export interface ContactFieldChecks {
  emailFails: boolean;
  phoneFails: boolean;
}

// An empty (or blank) field is never wrong: it is simply not given.
export function checkContactFields(email: string, phone: string): ContactFieldChecks {
  return {
    emailFails: email.trim() !== '' && !isPlausibleEmail(email),
    phoneFails: phone.trim() !== '' && !isPlausiblePhone(phone),
  };
}

export interface ContactToSave {
  name: string;
  email: string | null;
  phone: string | null;
}

// The contact the editor sends, or null when it sends nothing (no name, no way to reach the person,
// or a field that fails its test).
export function contactToSave(name: string, email: string, phone: string): ContactToSave | null {
  const trimmed = { name: name.trim(), email: email.trim(), phone: phone.trim() };
  if (trimmed.name === '' || (trimmed.email === '' && trimmed.phone === '')) return null;
  const checks = checkContactFields(trimmed.email, trimmed.phone);
  if (checks.emailFails || checks.phoneFails) return null;
  return { name: trimmed.name, email: trimmed.email || null, phone: trimmed.phone || null };
}

// Contacts whose name, address or number holds the search text, in the order given.
export function filterContacts(contacts: readonly ContactEntry[], search: string): ContactEntry[] {
  return filterBySearch(contacts, search, (contact) => [contact.name, contact.email ?? '', contact.phone ?? '']);
}

// A contact's key in every command and in the list.
export function contactKey(contact: ContactEntry): string {
  return contact.name;
}

// The first letters of the first two words, upper case.
export function contactInitials(name: string): string {
  const words = name.trim().split(/\s+/u).filter((word) => word !== '');
  return words
    .slice(0, 2)
    .map((word) => (Array.from(word)[0] ?? '').toUpperCase())
    .join('');
}

export const CHANNEL_COLORS = {
  email: '#3D9DF2',
  whatsapp: '#34C759',
  both: '#F45FA8',
} as const;

function given(value: string | null): boolean {
  return typeof value === 'string' && value !== '';
}

// The avatar's colour tells how the contact can be reached.
export function avatarColor(contact: ContactEntry): string {
  if (given(contact.email) && given(contact.phone)) return CHANNEL_COLORS.both;
  if (given(contact.phone)) return CHANNEL_COLORS.whatsapp;
  return CHANNEL_COLORS.email;
}
