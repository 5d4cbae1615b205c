// The Mail & WhatsApp page in a real browser: against the stand-in bridge, and against the program's
// real core through the test host.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';

import type { ContactEntry, Settings } from '../src/bridge/types';
import { ENTERED_SETTINGS, healthyAnswers, openHub, pageText, type HubOptions } from './support/hub';
import { enterHubOnCore, invokeCore } from './support/records_hub';
import { usePageSession, useSuiteTestHost } from './support/session';
import { callsNamed, callsUntil, takeStandInCalls } from './support/stand_in';

const session = usePageSession();

const CONTACTS: ContactEntry[] = [
  { name: 'Zoe Park', email: 'zoe@example.com', phone: '+44 20 7946 0958' },
  { name: 'bob', email: null, phone: '+1 (555) 010-0123' },
  { name: 'Ana María Ruiz', email: 'ana@example.com', phone: null },
];

interface MailOptions {
  answers?: Record<string, unknown>;
  localStorage?: Record<string, string>;
}

// The hub on the Mail & WhatsApp page, its first reading of the contacts done.
async function withMail(options: MailOptions, test: (page: Page) => Promise<void>): Promise<void> {
  const hubOptions: HubOptions = {
    script: { answers: healthyAnswers({ get_contacts: CONTACTS, ...options.answers }) },
    localStorage: options.localStorage,
  };
  const { context, page } = await openHub(session.browser, session.server, hubOptions);
  try {
    await page.click('nav [data-page="mail"]');
    await callsUntil(page, 'get_contacts');
    await page.waitForSelector('[data-contact-grid], [data-contacts-empty]');
    await test(page);
  } finally {
    await context.close();
  }
}


const shownNames = (page: Page) => page.locator('[data-contact]').evaluateAll((cards) => cards.map((card) => card.getAttribute('data-contact')));

// A different record for the next reading, as the core would answer after the change.
const answerNext = (page: Page, name: string, answer: unknown) =>
  page.evaluate(([command, value]) => (window.__standIn.answers[command] = value), [name, answer] as const);

describe('contact list', () => {
  it("shows the core's order with initials and channel colours, and searches names, addresses and numbers", async () => {
    await withMail({}, async (page) => {
      expect(await shownNames(page)).toEqual(['Zoe Park', 'bob', 'Ana María Ruiz']);
      const avatars = await page.locator('[data-contact] > div[aria-hidden]').evaluateAll((nodes) =>
        nodes.map((node) => [node.textContent, getComputedStyle(node).backgroundColor]),
      );
      expect(avatars).toEqual([
        ['ZP', 'rgb(244, 95, 168)'],
        ['B', 'rgb(52, 199, 89)'],
        ['AM', 'rgb(61, 157, 242)'],
      ]);

      const search = page.locator('input[placeholder="Search contacts"]');
      for (const [text, names] of [
        ['  ZOE ', ['Zoe Park']],
        ['example.com', ['Zoe Park', 'Ana María Ruiz']],
        ['(555) 010', ['bob']],
        ['', ['Zoe Park', 'bob', 'Ana María Ruiz']],
      ] as const) {
        await search.fill(text);
        expect(await shownNames(page)).toEqual(names);
      }
      await search.fill('Nobody ');
      expect(await page.textContent('[data-contacts-empty]')).toBe('No contacts match "Nobody ".');
    });
  });

  it('says there are no contacts when the core has none or its reading fails', async () => {
    await withMail({ answers: { get_contacts: [] } }, async (page) => {
      expect(await page.textContent('[data-contacts-empty]')).toBe('No contacts yet. Add one to get started.');
    });
    const { context, page } = await openHub(session.browser, session.server, {
      script: { answers: healthyAnswers(), rejections: { get_contacts: 'store locked' } },
    });
    try {
      await page.click('nav [data-page="mail"]');
      await page.waitForSelector('text=No contacts yet. Add one to get started.');
    } finally {
      await context.close();
    }
  });

  it('removes a contact only on the second, confirming click, and reads the list again', async () => {
    await withMail({}, async (page) => {
      const card = page.locator('[data-contact="bob"]');
      const corner = card.locator('[data-contact-remove]');
      const opacity = () => corner.evaluate((node) => getComputedStyle(node).opacity);
      expect(await opacity()).toBe('0');
      await card.hover();
      await expect.poll(opacity).toBe('1');
      // Armed and cancelled with the pointer, the button hides again once the pointer leaves.
      await corner.locator('button').click();
      await corner.locator('text=Cancel').click();
      await page.mouse.move(0, 0);
      await expect.poll(opacity).toBe('0');

      await card.hover();
      await corner.locator('button').click();
      // Arming opens no editor and removes nothing.
      expect(await page.locator('[data-contact-editor]').count()).toBe(0);
      expect(callsNamed(await takeStandInCalls(page), 'remove_contact')).toEqual([]);
      await answerNext(page, 'get_contacts', CONTACTS.filter((contact) => contact.name !== 'bob'));
      await corner.locator('text=Delete it').click();
      const calls = await callsUntil(page, 'get_contacts');
      expect(callsNamed(calls, 'remove_contact').map((call) => call.args)).toEqual([{ name: 'bob' }]);
      await expect.poll(() => shownNames(page)).toEqual(['Zoe Park', 'Ana María Ruiz']);
    });
  });
});

describe('contact editor', () => {
  it('checks both fields on every keystroke and sends nothing while one fails', async () => {
    await withMail({}, async (page) => {
      await page.click('text=Add contact');
      await page.waitForSelector('[data-contact-editor="adding"] >> text=Add a contact');
      // The name field has the focus.
      await page.keyboard.type('Carmen');
      const save = page.locator('[data-contact-editor] button', { hasText: 'Add contact' });

      await page.fill('[data-field="email"]', 'carmen@example@mail.com');
      expect(await page.textContent('[data-field-error="email"]')).toBe("That doesn't look like a valid email address.");
      expect(await save.isDisabled()).toBe(true);
      await page.fill('[data-field="email"]', '   ');
      expect(await page.locator('[data-field-error="email"]').count()).toBe(0);

      await page.fill('[data-field="phone"]', '+34 612 34');
      expect(await page.textContent('[data-field-error="phone"]')).toBe(
        "That doesn't look like a valid phone number — include the country code.",
      );
      await page.press('[data-field="phone"]', 'Enter');
      await page.fill('[data-field="phone"]', ' +34 (612) 345-678 ');
      expect(await save.isDisabled()).toBe(false);

      await answerNext(page, 'get_contacts', [...CONTACTS, { name: 'Carmen', email: null, phone: '+34 (612) 345-678' }]);
      await page.press('[data-field="phone"]', 'Enter');
      const calls = await callsUntil(page, 'get_contacts');
      // A blank e-mail goes as null; the number goes trimmed, separators kept.
      expect(callsNamed(calls, 'add_contact').map((call) => call.args)).toEqual([
        { name: 'Carmen', email: null, phone: '+34 (612) 345-678' },
      ]);
      await page.waitForSelector('[data-contact-editor]', { state: 'detached' });
      await page.waitForSelector('[data-contact="Carmen"]');
    });
  });

  it('keeps a contact without an address or a number open and unsent', async () => {
    await withMail({}, async (page) => {
      await page.click('text=Add contact');
      await page.fill('[data-field="name"]', 'Nobody');
      await page.click('[data-contact-editor] >> text=Add contact');
      await page.press('[data-field="name"]', 'Enter');
      expect(await page.locator('[data-contact-editor="adding"]').count()).toBe(1);
      expect(await page.locator('[data-field-error]').count()).toBe(0);
      expect(callsNamed(await takeStandInCalls(page), 'add_contact')).toEqual([]);
    });
  });

  it('edits a contact under the name it was loaded with, and drops typing when another card is opened', async () => {
    await withMail({}, async (page) => {
      await page.click('[data-contact="Zoe Park"]');
      await page.waitForSelector('[data-contact-editor="editing"] >> text=Edit contact');
      expect(await page.inputValue('[data-field="name"]')).toBe('Zoe Park');
      expect(await page.inputValue('[data-field="phone"]')).toBe('+44 20 7946 0958');
      await page.fill('[data-field="name"]', 'Zoe P.');
      // The same card again keeps what was typed; another card starts afresh.
      await page.click('[data-contact="Zoe Park"]');
      expect(await page.inputValue('[data-field="name"]')).toBe('Zoe P.');
      await page.click('[data-contact="bob"]');
      expect(await page.inputValue('[data-field="name"]')).toBe('bob');
      expect(await page.inputValue('[data-field="email"]')).toBe('');
      await page.click('[data-contact="Zoe Park"]');
      await page.fill('[data-field="name"]', '  Zoe Parker ');
      await page.fill('[data-field="email"]', '');
      await page.click('text=Save changes');
      const calls = await callsUntil(page, 'get_contacts');
      expect(callsNamed(calls, 'update_contact').map((call) => call.args)).toEqual([
        { oldName: 'Zoe Park', newName: 'Zoe Parker', email: null, phone: '+44 20 7946 0958' },
      ]);
    });
  });

  it('turns an edit into an add, closes an add with the same button, and cancels without sending', async () => {
    await withMail({}, async (page) => {
      await page.click('[data-contact="bob"]');
      await page.click('button:has-text("Add contact") >> nth=0');
      await page.waitForSelector('[data-contact-editor="adding"]');
      expect(await page.inputValue('[data-field="name"]')).toBe('');
      await page.click('button:has-text("Add contact") >> nth=0');
      await page.waitForSelector('[data-contact-editor]', { state: 'detached' });
      await page.click('[data-contact="bob"]');
      await page.fill('[data-field="name"]', 'robert');
      await page.click('text=Cancel');
      await page.waitForSelector('[data-contact-editor]', { state: 'detached' });
      expect(callsNamed(await takeStandInCalls(page), 'update_contact')).toEqual([]);
    });
  });

  it('closes as after a success when the write fails, and shows the list as the core holds it', async () => {
    const { context, page } = await openHub(session.browser, session.server, {
      script: { answers: healthyAnswers({ get_contacts: CONTACTS }), rejections: { add_contact: 'store locked' } },
    });
    try {
      await page.click('nav [data-page="mail"]');
      await page.click('text=Add contact');
      await page.fill('[data-field="name"]', 'Dana');
      await page.fill('[data-field="email"]', 'dana@example.com');
      await page.press('[data-field="email"]', 'Enter');
      await page.waitForSelector('[data-contact-editor]', { state: 'detached' });
      expect(await shownNames(page)).toEqual(['Zoe Park', 'bob', 'Ana María Ruiz']);
    } finally {
      await context.close();
    }
  });
});

describe('greeting card', () => {
  const settings: Settings = { ...ENTERED_SETTINGS, email_greeting: 'Hi', email_sign_off: 'Best,', email_signature: 'Alex' };

  it('opens collapsed, saves a trimmed field on leaving it, and sends nothing for an unchanged one', async () => {
    await withMail({ answers: { get_settings: settings } }, async (page) => {
      await page.waitForSelector('[data-greeting-card="collapsed"] >> text=Email greeting & sign-off');
      await page.click('[data-greeting-card]');
      await page.waitForSelector('[data-greeting-card="expanded"]');
      expect(await page.inputValue('[data-field="greeting"]')).toBe('Hi');
      await takeStandInCalls(page);

      // Unchanged: leaving sends nothing.
      await page.click('[data-field="greeting"]');
      await page.click('[data-field="sign-off"]');
      // Blanks only: an empty greeting is saved, and the field shows it trimmed.
      await page.fill('[data-field="greeting"]', '   ');
      await page.press('[data-field="greeting"]', 'Enter');
      let calls = await callsUntil(page, 'set_settings');
      expect(callsNamed(calls, 'set_settings').map((call) => (call.args.settings as Settings).email_greeting)).toEqual(['']);
      expect(await page.inputValue('[data-field="greeting"]')).toBe('');

      // Enter in the signature adds a line; the inner break stays, those at the ends go.
      await page.click('[data-field="signature"]');
      await page.keyboard.press('End');
      await page.keyboard.press('Enter');
      await page.keyboard.type('Founder, Nuvra');
      await page.keyboard.press('Enter');
      expect(callsNamed(await takeStandInCalls(page), 'set_settings')).toEqual([]);
      await page.click('[data-field="sign-off"]');
      calls = await callsUntil(page, 'set_settings');
      const sent = callsNamed(calls, 'set_settings').map((call) => call.args.settings as Settings);
      expect(sent.map((record) => [record.email_greeting, record.email_sign_off, record.email_signature])).toEqual([
        ['', 'Best,', 'Alex\nFounder, Nuvra'],
      ]);
      // The whole record goes, not the one field.
      expect(sent[0]!.accent_color).toBe(settings.accent_color);

      // Collapsing and coming back: collapsed again, filled from the current settings.
      await page.click('[data-greeting-card] [role="button"][title="Collapse"]');
      await page.waitForSelector('[data-greeting-card="collapsed"]');
      await page.click('nav [data-page="home"]');
      await page.click('nav [data-page="mail"]');
      await page.waitForSelector('[data-greeting-card="collapsed"]');
      await page.click('[data-greeting-card]');
      expect(await page.inputValue('[data-field="signature"]')).toBe('Alex\nFounder, Nuvra');
    });
  });
});

describe('command tip', () => {
  const cardTexts = (page: Page) => page.locator('[data-mail-card]').evaluateAll((cards) => cards.map((card) => card.getAttribute('data-mail-card')));

  it('shows the five commands with Windows key names, remembers each card, and opens the Commands page', async () => {
    await withMail({ localStorage: { 'nuvra:banner-collapsed:mail-card-kovi reply': '1' } }, async (page) => {
      expect(await cardTexts(page)).toEqual([
        'kovi email',
        'kovi email to [contact]',
        'kovi reply',
        'kovi whatsapp',
        'kovi whatsapp to [contact]',
      ]);
      const reply = page.locator('[data-mail-card="kovi reply"]');
      expect(await reply.getAttribute('data-expanded')).toBe('false');
      expect(await reply.locator('[data-mail-card-info]').count()).toBe(0);

      // Typed mode: the typed purpose and the typed example, with the Windows key name.
      await page.click('[role="radio"]:has-text("Typed")');
      const email = page.locator('[data-mail-card="kovi email"]');
      expect(await email.textContent()).toContain('Stages an empty draft.');
      expect(await email.textContent()).toContain('Right Ctrl → “Kovi email” → Right Ctrl');
      expect(await email.textContent()).not.toContain('⌥');
      expect(await reply.textContent()).toContain('Drafts a reply to a highlighted email.');
      expect(await page.evaluate(() => localStorage.getItem('nuvra:command-mode'))).toBe('typed');

      // The info box opens without collapsing the card.
      await email.locator('[data-mail-card-info]').click();
      expect(await email.locator('[data-mail-card-group]').textContent()).toBe('Verbatim — no model, no rewriting');
      expect(await email.getAttribute('data-expanded')).toBe('true');

      await email.locator('[role="button"]').first().click({ position: { x: 5, y: 5 } });
      expect(await email.getAttribute('data-expanded')).toBe('false');
      expect(await page.evaluate(() => localStorage.getItem('nuvra:banner-collapsed:mail-card-kovi email'))).toBe('1');
      await reply.locator('[role="button"]').first().press('Enter');
      expect(await reply.getAttribute('data-expanded')).toBe('true');
      expect(await page.evaluate(() => localStorage.getItem('nuvra:banner-collapsed:mail-card-kovi reply'))).toBeNull();

      await page.click('text=View all commands');
      await page.waitForSelector('[data-page="commands"][aria-current="page"]');
    });
  });

  const missingKey = /undefined|null|\[object|NaN|\{a\}|\{query\}/;

  it.each(['english', 'spanish'] as const)('shows every text of the page in %s', async (language) => {
    await withMail({ answers: { get_language: language, get_settings: { ...ENTERED_SETTINGS, language } } }, async (page) => {
      await page.click('[data-greeting-card]');
      await page.click('[data-contact="Zoe Park"]');
      await page.fill('[data-field="email"]', 'x@');
      await page.fill('[data-field="phone"]', '1');
      const text = await pageText(page);
      expect(text).not.toMatch(missingKey);
      if (language === 'spanish') {
        for (const expected of ['Correo y WhatsApp', '“kovi correo a [contacto]”', 'Saludo y despedida del correo', 'Editar contacto', 'Eso no parece una dirección de correo válida.']) {
          expect(text).toContain(expected);
        }
        expect(text).not.toContain('kovi email');
      }
    });
  });
});

describe('against the real core', () => {
  const core = useSuiteTestHost();

  it('adds, renames and removes a contact, and saves the greeting', async () => {
    // A fresh data folder speaks Spanish.
    const entered = await enterHubOnCore(session.browser, session.server, core.host, { page: 'mail', viewport: { width: 920, height: 617 } });
    session.context = entered.context;
    const { page } = entered;
    await page.waitForSelector('text=Aún no hay contactos. Añade uno para empezar.');

    await page.click('text=Añadir contacto');
    await page.fill('[data-field="name"]', 'Carmen');
    await page.fill('[data-field="phone"]', '+34 612-345-678');
    await page.press('[data-field="phone"]', 'Enter');
    await page.waitForSelector('[data-contact="Carmen"]');
    expect(await invokeCore<ContactEntry[]>(page, 'get_contacts')).toEqual([{ name: 'Carmen', email: null, phone: '+34 612-345-678' }]);

    await page.click('[data-contact="Carmen"]');
    await page.fill('[data-field="name"]', 'Carmen Ruiz');
    await page.fill('[data-field="email"]', 'carmen@example.com');
    await page.click('text=Guardar cambios');
    await page.waitForSelector('[data-contact="Carmen Ruiz"] >> text=carmen@example.com');
    expect(await invokeCore<ContactEntry[]>(page, 'get_contacts')).toEqual([
      { name: 'Carmen Ruiz', email: 'carmen@example.com', phone: '+34 612-345-678' },
    ]);

    await page.click('[data-greeting-card]');
    await page.fill('[data-field="greeting"]', ' Hola ');
    await page.press('[data-field="greeting"]', 'Enter');
    await expect.poll(async () => (await invokeCore<Settings>(page, 'get_settings')).email_greeting).toBe('Hola');

    await page.hover('[data-contact="Carmen Ruiz"]');
    await page.click('[data-contact="Carmen Ruiz"] [data-contact-remove] button');
    await page.click('[data-contact="Carmen Ruiz"] >> text=Eliminarlo');
    await page.waitForSelector('text=Aún no hay contactos. Añade uno para empezar.');
    expect(await invokeCore<ContactEntry[]>(page, 'get_contacts')).toEqual([]);
  });
});
