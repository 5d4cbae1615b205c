// The bar's cards against the stand-in bridge on a fake clock: which card shows, what each sends back,
// the lists' light editing and the quick entry's conversation.
import type { Browser } from 'playwright-core';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';

import { barSample, frameLabel, openBar, resizesIn, sendSample, type BarPage } from './support/bar_page';
import { callsUntil } from './support/stand_in';
import { launchBrowser } from './support/browser';
import { startPageServer, type PageServer } from './support/page_server';
import { emitFromStandIn, scriptStandIn, type StandInCall, type StandInScript } from './support/stand_in';

let browser: Browser;
let server: PageServer;
let bar: BarPage | null = null;

beforeAll(async () => {
  [browser, server] = await Promise.all([launchBrowser(), startPageServer()]);
});

afterAll(async () => {
  await Promise.all([browser?.close(), server?.close()]);
});

afterEach(async () => {
  await bar?.context.close();
  bar = null;
});

async function open(script: StandInScript = {}): Promise<BarPage> {
  bar = await openBar(browser, server, script);
  await bar.calls();
  return bar;
}

const names = (calls: StandInCall[]) => calls.map((call) => call.name);

// The arguments of the last call named `name`, once the page has made one.
async function argsOf(page: BarPage['page'], name: string): Promise<Record<string, unknown>> {
  const calls = await callsUntil(page, name);
  return calls.filter((call) => call.name === name).at(-1)!.args;
}
const TOGGLE = 'kovi://flowbar/cloud_quick_entry_toggle';

describe('card priority', () => {
  it('replaces the e-mail card by a reminder confirmation without discarding the e-mail', async () => {
    const { page, calls } = await open({ answers: { get_contacts: [{ name: 'Ana García', email: 'ana@example.com', phone: null }] } });
    await sendSample(page, 'email_confirm');
    await expect.poll(() => frameLabel(page)).toBe('Kovi: confirm email to Ana García');
    await sendSample(page, 'reminder_confirm');
    await expect.poll(() => frameLabel(page)).toBe('Kovi: confirm reminder Call the dentist');
    await page.getByRole('button', { name: 'Confirm' }).click();
    const sent = await callsUntil(page, 'confirm_pending_reminder');
    expect(names(sent)).not.toContain('discard_pending_email');
    expect(sent.find((call) => call.name === 'confirm_pending_reminder')!.args).toEqual({
      text: 'Call the dentist',
      dueTs: (barSample('reminder_confirm').payload as { due_ts: number }).due_ts,
    });
    await expect.poll(() => frameLabel(page)).toBe('Kovi idle');
    expect(names(await calls())).toEqual([]);
  });

  it('hides a dictionary card while dictating and keeps the due reminder behind every other card', async () => {
    const { page } = await open();
    await sendSample(page, 'reminder_due');
    await expect.poll(() => frameLabel(page)).toBe('Kovi reminder: Call the dentist');
    await sendSample(page, 'dictionary_confirm');
    await expect.poll(() => frameLabel(page)).toBe('Kovi: add "new vra" to Dictionary');
    await page.getByRole('textbox').nth(1).fill('Nuvra app');
    await sendSample(page, 'state_recording');
    await expect.poll(() => frameLabel(page)).toBe('Kovi listening');
    await sendSample(page, 'state_idle');
    await expect.poll(() => frameLabel(page)).toBe('Kovi: add "new vra" to Dictionary');
    // The edit survived the dictation.
    expect(await page.getByRole('textbox').nth(1).inputValue()).toBe('Nuvra app');
    await page.keyboard.press('Enter');
    const sent = await callsUntil(page, 'confirm_pending_dictionary_entry');
    expect(sent.find((call) => call.name === 'confirm_pending_dictionary_entry')!.args).toEqual({ mishear: 'new vra', correct: 'Nuvra app' });
    await expect.poll(() => frameLabel(page)).toBe('Kovi reminder: Call the dentist');
    await page.getByRole('button', { name: 'Dismiss' }).click();
    expect(await argsOf(page, 'acknowledge_reminder')).toEqual({ id: 7 });
  });

  it('matches a typed name to a contact and sends its address beside a typed one', async () => {
    const { page } = await open({
      answers: { get_contacts: [{ name: 'Ángela Ruiz', email: 'angela@example.com', phone: null }], confirm_pending_email: false },
    });
    await sendSample(page, 'email_confirm');
    await page.getByPlaceholder('name or email, comma-separated for more…').fill('ange, bob@example.com');
    await expect.poll(() => page.getByText('→ Ángela Ruiz · angela@example.com').count()).toBe(1);
    await page.getByRole('button', { name: 'Open in Mail App' }).click();
    const sent = await callsUntil(page, 'confirm_pending_email');
    expect(sent.find((call) => call.name === 'confirm_pending_email')!.args).toMatchObject({
      toEmail: 'angela@example.com, bob@example.com',
      subject: 'Friday',
    });
    // The false answer brings the card back with its failure line.
    await expect.poll(() => page.getByText("Couldn't open your mail app — check the address and try again").count()).toBe(1);
  });
});

describe('pull-up list', () => {
  it('edits, completes and adds tasks, and leaves an empty edit unsaved', async () => {
    const { page, calls } = await open({ answers: { add_task: { id: 9, text: 'Water the plants', done: false, created_ts: 0, due_ts: null, acknowledged: false, recurrence: null } } });
    await sendSample(page, 'pullup_tasks');
    await expect.poll(() => frameLabel(page)).toBe('Kovi: tasks list');
    expect(await page.getByText('+3 more').count()).toBe(1);

    await page.getByText('Buy milk').click();
    await page.keyboard.press('Control+A');
    await page.keyboard.press('Backspace');
    await page.keyboard.press('Enter');
    expect(names(await calls())).not.toContain('edit_task');
    await page.getByText('Buy milk').click();
    await page.keyboard.type(' and eggs');
    await page.keyboard.press('Enter');
    expect(await argsOf(page, 'edit_task')).toEqual({ id: 1, text: 'Buy milk and eggs' });

    await page.getByRole('button', { name: 'Mark done' }).nth(1).click();
    expect(await argsOf(page, 'set_task_done')).toEqual({ id: 2, done: true });
    await expect.poll(() => page.getByText('Send the invoice').count()).toBe(0);

    await page.getByRole('button', { name: 'Add task' }).click();
    await page.keyboard.type('Water the plants');
    await page.keyboard.press('Enter');
    expect(await argsOf(page, 'add_task')).toEqual({ text: 'Water the plants' });
    await expect.poll(() => page.getByText('Water the plants').count()).toBe(1);

    // Escape closes an open add-task field first, then the list.
    await page.getByRole('button', { name: 'Add task' }).click();
    await emitFromStandIn(page, 'kovi://flowbar/global_escape', null);
    await expect.poll(() => page.getByRole('button', { name: 'Add task' }).count()).toBe(1);
    await page.clock.runFor(200);
    await emitFromStandIn(page, 'kovi://flowbar/global_escape', null);
    await expect.poll(() => frameLabel(page)).toBe('Kovi idle');
  });

  it('loads six more history rows at a time and follows the new count', async () => {
    const { page } = await open({
      answers: { load_more_history: { kind: 'history', tag: 'work', query: null, items: [{ id: null, text: 'Older one', due_ts: null, ts_unix: 1_772_600_000 }], more: 2 } },
    });
    await sendSample(page, 'pullup_history');
    await page.getByRole('button', { name: 'Load 6 more' }).click();
    expect(await argsOf(page, 'load_more_history')).toEqual({ tag: 'work', query: null, offset: 2 });
    await expect.poll(() => page.getByText('Older one').count()).toBe(1);
    expect(await page.getByRole('button', { name: 'Load 2 more' }).count()).toBe(1);
  });

  it('closes with a new dictation', async () => {
    const { page } = await open();
    await sendSample(page, 'pullup_notes');
    await expect.poll(() => frameLabel(page)).toBe('Kovi: notes list');
    await sendSample(page, 'state_recording');
    await sendSample(page, 'state_idle');
    await expect.poll(() => frameLabel(page)).toBe('Kovi idle');
  });
});

describe('Escape in a field on Windows', () => {
  // The key reaches the field and the page's own key listener; it acts once, on the field's edit.
  it.each([
    ['the inline task edit', 'pullup_tasks', 'Kovi: tasks list', (page: BarPage['page']) => page.getByText('Buy milk').click(), 'textbox'],
    ['the add-task field', 'pullup_tasks', 'Kovi: tasks list', (page: BarPage['page']) => page.getByRole('button', { name: 'Add task' }).click(), 'textbox'],
    ['the note editor', 'pullup_notes', 'Kovi: notes list', (page: BarPage['page']) => page.getByText('Ideas for the launch').click(), 'textbox'],
    ['the attach menu', null, 'Kovi idle', (page: BarPage['page']) => page.getByRole('button', { name: 'Attach a screenshot or file' }).click(), 'menu'],
  ] as const)('closes only %s', async (_what, sample, label, start, role) => {
    const { page, calls } = await open();
    if (sample) await sendSample(page, sample);
    else {
      await emitFromStandIn(page, TOGGLE, null);
      await callsUntil(page, 'open_cloud_quick_entry');
    }
    await start(page);
    await expect.poll(() => page.getByRole(role).count()).toBe(1);
    await page.keyboard.press('Escape');
    await expect.poll(() => page.getByRole(role).count()).toBe(0);
    await page.clock.runFor(200);
    expect(await frameLabel(page)).toBe(label);
    if (!sample) expect(await page.getByPlaceholder('Ask Kovi Cloud anything…').count()).toBe(1);
    expect(names(await calls()).filter((name) => name !== 'resize_overlay')).toEqual([]);
  });
});

describe('cloud cards', () => {
  it('retries a parked failure and offers the cloud page when only the settings help', async () => {
    const { page } = await open();
    await sendSample(page, 'cloud_failure_retry');
    await page.getByRole('button', { name: 'Try again' }).click();
    expect(await argsOf(page, 'retry_cloud_instruction')).toEqual({ id: 3 });
    expect(await page.getByRole('button', { name: 'Try again' }).isDisabled()).toBe(true);
    await sendSample(page, 'cloud_failure_settings');
    await page.getByRole('button', { name: 'Open Cloud' }).click();
    const sent = await callsUntil(page, 'open_hub_at_page');
    expect(names(sent)).not.toContain('dismiss_cloud_action');
    expect(sent.at(-1)!.args).toEqual({ page: 'cloud' });
  });

  it('asks for the window at once when the cloud-ask card closes', async () => {
    const { page } = await open();
    await sendSample(page, 'cloud_ask');
    expect(resizesIn(await callsUntil(page, 'resize_overlay'))).toEqual([[488, 325]]);
    await page.getByRole('button', { name: 'Just answer' }).click();
    const sent = await callsUntil(page, 'resize_overlay');
    expect(sent.find((call) => call.name === 'resolve_cloud_ask')!.args).toEqual({ instruction: 'summarise this for the team', choice: 'just_answer' });
    expect(resizesIn(sent)).toEqual([[42, 42]]);
  });
});

describe('quick entry', () => {
  async function ask(page: BarPage['page'], question: string): Promise<Record<string, unknown>> {
    await page.getByPlaceholder('Ask Kovi Cloud anything…').fill(question);
    await page.keyboard.press('Enter');
    return argsOf(page, 'send_cloud_quick_entry');
  }

  it('carries the memory from answer to question and keeps it when an answer brings none', async () => {
    const { page } = await open();
    await emitFromStandIn(page, TOGGLE, null);
    expect(names(await callsUntil(page, 'open_cloud_quick_entry'))).toContain('open_cloud_quick_entry');
    expect(await ask(page, '  capital of France?  ')).toEqual({ instruction: 'capital of France?', memory: null });
    await sendSample(page, 'quick_entry_ok');
    await expect.poll(() => page.locator('[data-message="assistant"]').first().innerText()).toBe('Paris is the capital of France.');
    expect(await ask(page, 'and Spain?')).toEqual({ instruction: 'and Spain?', memory: 'The user asked about capitals.' });
    await sendSample(page, 'quick_entry_ok_empty_memory');
    await expect.poll(() => page.locator('[data-message="assistant"]').count()).toBe(2);
    expect(await ask(page, 'and Italy?')).toEqual({ instruction: 'and Italy?', memory: 'The user asked about capitals.' });
    await sendSample(page, 'quick_entry_failed');
    await expect.poll(() => page.locator('[data-failure]').innerText()).toBe('The request took too long and was stopped. Try again.');
  });

  it('scrolls the newest question to the top of the conversation', async () => {
    const { page } = await open();
    await emitFromStandIn(page, TOGGLE, null);
    const answer = (lines: number) => ({ status: 'ok', text: Array.from({ length: lines }, (_, k) => `line ${k}`).join('\n'), memory: '' });
    await ask(page, 'first question');
    await emitFromStandIn(page, 'kovi://flowbar/cloud_quick_entry_result', answer(12));
    await ask(page, 'second question');
    await emitFromStandIn(page, 'kovi://flowbar/cloud_quick_entry_result', answer(20));
    await expect.poll(() => page.locator('[data-message="assistant"]').count()).toBe(2);
    const offset = await page.evaluate(() => {
      const box = document.querySelector('[data-conversation]')!.getBoundingClientRect();
      return document.querySelectorAll('[data-message="user"]')[1]!.getBoundingClientRect().top - box.top;
    });
    expect(offset).toBeCloseTo(0, 0);
  });

  it('drops a result that belongs to an earlier opening, which starts an empty conversation', async () => {
    const { page, calls } = await open();
    await emitFromStandIn(page, TOGGLE, null);
    await ask(page, 'capital of France?');
    await emitFromStandIn(page, TOGGLE, null);
    expect(names(await callsUntil(page, 'close_cloud_quick_entry'))).toContain('close_cloud_quick_entry');
    await emitFromStandIn(page, TOGGLE, null);
    await callsUntil(page, 'open_cloud_quick_entry');
    await sendSample(page, 'quick_entry_ok');
    await page.clock.runFor(100);
    expect(await page.locator('[data-message]').count()).toBe(0);
    expect(await ask(page, 'hello')).toEqual({ instruction: 'hello', memory: null });
    await calls();
  });

  it('stops waiting when the question never reached the core', async () => {
    const { page } = await open();
    await scriptStandIn(page, { answers: { platform: 'windows' }, rejections: { send_cloud_quick_entry: 'no bar' } });
    await emitFromStandIn(page, TOGGLE, null);
    await ask(page, 'capital of France?');
    await expect.poll(() => page.locator('[data-failure]').innerText()).toBe('The provider had a problem answering. Trying again usually works.');
    expect(await page.locator('[data-waiting]').count()).toBe(0);
    expect(await page.getByPlaceholder('Ask Kovi Cloud anything…').isEnabled()).toBe(true);
  });

  it('does not open over a draft card, and a card event closes it without a close command', async () => {
    const { page, calls } = await open();
    await sendSample(page, 'snippet_confirm');
    await emitFromStandIn(page, TOGGLE, null);
    await page.clock.runFor(100);
    expect(names(await calls())).not.toContain('open_cloud_quick_entry');
    await sendSample(page, 'summary');
    await emitFromStandIn(page, TOGGLE, null);
    await callsUntil(page, 'open_cloud_quick_entry');
    await sendSample(page, 'reminder_confirm');
    await expect.poll(() => frameLabel(page)).toBe('Kovi: confirm reminder Call the dentist');
    expect(names(await calls())).not.toContain('close_cloud_quick_entry');
  });
});
