import { describe, expect, it } from 'vitest';

import type { ContactEntry } from '../../bridge/types';
import {
  CHANNEL_COLORS,
  avatarColor,
  checkContactFields,
  contactInitials,
  contactToSave,
  filterContacts,
  isPlausibleEmail,
  isPlausiblePhone,
} from './contact_rules';

describe('e-mail test', () => {
  it.each([
    ['ana@example.com', true],
    ['  ana@example.com  ', true],
    ['a@b.co', true],
    ['first.last+tag@mail.example.org', true],
    ['ana.example.com', false],
    ['@example.com', false],
    ['ana@', false],
    ['ana@example', false],
    ['ana@.example.com', false],
    ['ana@example.com.', false],
    ['ana @example.com', false],
    ['ana@exa mple.com', false],
    ['ana@example.com\tx', false],
    // The core keeps only addresses with exactly one at-sign; a second one would be dropped there.
    ['ana@example@mail.com', false],
    ['ana@@example.com', false],
    ['ana\u0001@example.com', false],
  ])('%j is plausible: %s', (text, valid) => {
    expect(isPlausibleEmail(text)).toBe(valid);
  });
});

describe('phone test', () => {
  it.each([
    ['1234567', false],
    ['12345678', true],
    ['123456789012345', true],
    ['1234567890123456', false],
    ['+34 (612) 345-678', true],
    ['+1 (555) 01', false],
    ['call +44 20 7946 0958 now', true],
    ['', false],
  ])('%j is plausible: %s', (text, valid) => {
    expect(isPlausiblePhone(text)).toBe(valid);
  });
});

describe('field checks on every keystroke', () => {
  it.each([
    ['', '', false, false],
    ['   ', '   ', false, false],
    ['ana@', '', true, false],
    ['', '1234', false, true],
    ['ana@example.com', '+34 612 345 678', false, false],
  ])('email %j, phone %j', (email, phone, emailFails, phoneFails) => {
    expect(checkContactFields(email, phone)).toEqual({ emailFails, phoneFails });
  });
});

describe('saving the contact editor', () => {
  it.each([
    ['name and phone only: e-mail is null', ' Ana ', '', ' +34 612-345-678 ', { name: 'Ana', email: null, phone: '+34 612-345-678' }],
    ['name and e-mail only: phone is null', 'Ana', 'ana@example.com', '', { name: 'Ana', email: 'ana@example.com', phone: null }],
    ['blank e-mail counts as empty', 'Ana', '   ', '612345678', { name: 'Ana', email: null, phone: '612345678' }],
    ['both given', 'Ana Ruiz', ' ana@example.com ', '612345678', { name: 'Ana Ruiz', email: 'ana@example.com', phone: '612345678' }],
    ['no way to reach the person', 'Ana', '', '  ', null],
    ['no name', '   ', 'ana@example.com', '', null],
    ['failing e-mail', 'Ana', 'ana@example', '612345678', null],
    ['failing phone', 'Ana', 'ana@example.com', '1234', null],
  ])('%s', (_case, name, email, phone, expected) => {
    expect(contactToSave(name, email, phone)).toEqual(expected);
  });
});

const CONTACTS: ContactEntry[] = [
  { name: 'Ana Ruiz', email: 'ana@example.com', phone: null },
  { name: 'Bob', email: null, phone: '+1 (555) 010-0123' },
  { name: 'Carmen', email: 'CARMEN@Work.org', phone: '+34 612 345 678' },
];

describe('search filter', () => {
  it.each([
    ['', ['Ana Ruiz', 'Bob', 'Carmen']],
    ['   ', ['Ana Ruiz', 'Bob', 'Carmen']],
    ['  ANA ', ['Ana Ruiz']],
    ['work.org', ['Carmen']],
    ['example', ['Ana Ruiz']],
    // A number is found as it was typed, separators included.
    ['(555) 010', ['Bob']],
    ['612 345', ['Carmen']],
    // Digits that are not in a row in the typed number do not match.
    ['612345', []],
    ['zzz', []],
  ])('%j finds %j', (search, names) => {
    expect(filterContacts(CONTACTS, search).map((contact) => contact.name)).toEqual(names);
  });
});

describe('initials', () => {
  it.each([
    ['', ''],
    ['   ', ''],
    ['ana', 'A'],
    ['  ana   maría ruiz ', 'AM'],
    ['émile zola', 'ÉZ'],
  ])('%j gives %j', (name, initials) => {
    expect(contactInitials(name)).toBe(initials);
  });
});

describe('avatar colour', () => {
  it.each([
    [{ email: 'a@b.co', phone: '612345678' }, CHANNEL_COLORS.both],
    [{ email: null, phone: '612345678' }, CHANNEL_COLORS.whatsapp],
    [{ email: 'a@b.co', phone: null }, CHANNEL_COLORS.email],
    [{ email: null, phone: null }, CHANNEL_COLORS.email],
  ])('%j', (fields, color) => {
    expect(avatarColor({ name: 'X', ...fields })).toBe(color);
  });
});
