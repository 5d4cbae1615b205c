// A data folder that looks lived in: dictations with their applications and cloud answers written in
// the stores' plain form (which the core reads and seals at start), and tasks, reminders, notes,
// dictionary entries, snippets, contacts and templates added through the core's own commands.
import { mkdirSync, mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import type { Page } from 'playwright-core';

import { invokeCore } from '../e2e/support/records_hub';

const NOW = Math.floor(Date.now() / 1000);
const DAY = 86_400;

const DICTATIONS: [number, string, string, string | null][] = [
  [0.01, 'Draft the quarterly plan and send it to the whole team before Friday', 'winword.exe', 'work'],
  [0.2, 'Thanks for the quick answer, see you at the meeting tomorrow', 'outlook.exe', null],
  [1.1, 'Buy train tickets to Lyon for the conference', 'chrome.exe', 'travel'],
  [1.4, 'Remind Ana to review the budget before the board meeting', 'slack.exe', 'work'],
  [2.3, 'The new onboarding flow needs a shorter first step', 'notion.exe', null],
  [3.2, 'Happy birthday! Have a wonderful day', 'whatsapp.exe', null],
  [4.5, 'Summarise the customer interviews in three bullet points', 'code.exe', 'research'],
  [6.1, 'Book a table for four on Saturday evening', 'chrome.exe', null],
];

// Both stores keep their records in the order recorded, oldest first (the cloud history's ids rising
// with time), and the pages show them newest first: the files are written in that order.
function storeFiles(data: string): void {
  const sessions = DICTATIONS.map(([daysAgo, text, app, tag]) => ({
    ts_unix: Math.floor(NOW - daysAgo * DAY),
    words: text.split(' ').length,
    duration_ms: 350 * text.split(' ').length,
    chars: text.length,
    text,
    app,
    tag,
    transform: null,
    clip: false,
    cloud_instruction: null,
  })).sort((a, b) => a.ts_unix - b.ts_unix);
  writeFileSync(path.join(data, 'stats.json'), JSON.stringify({ sessions }));
  const answer = (hoursAgo: number, instruction: string, text: string, provider: string, model: string) => ({
    ts_unix: NOW - hoursAgo * 3_600,
    provider,
    instruction,
    text,
    model,
    input_tokens: 420,
    output_tokens: 160,
    truncated: false,
    app: 'winword.exe',
    tag: null,
  });
  const items = [
    answer(1, 'Make this more formal', 'Dear Ms. García, thank you for your prompt reply. I look forward to our meeting.', 'gemini', 'gemini-2.5-flash'),
    answer(2, 'Translate into Spanish', 'Gracias por la respuesta rápida, nos vemos mañana en la reunión.', 'open_ai', 'gpt-4.1-mini'),
  ]
    .sort((a, b) => a.ts_unix - b.ts_unix)
    .map((item, index) => ({ id: index + 1, ...item }));
  writeFileSync(path.join(data, 'cloud_history.json'), JSON.stringify({ items, lifetime_actions: items.length, actions_by_month: {} }));
}

// The folder to hand to the test host; the caller removes it.
export function seededDataFolder(): string {
  const folder = mkdtempSync(path.join(tmpdir(), 'nuvra-screenshots-data-'));
  const data = path.join(folder, 'com.nuvra.nuvra');
  mkdirSync(data);
  storeFiles(data);
  return folder;
}

interface Added {
  id: number;
}

// Adds the records that the core's commands make, through a page on the host.
export async function addRecords(page: Page): Promise<void> {
  for (const text of ['Send the invoice to Northwind', 'Prepare the slides for Monday', 'Renew the passport']) {
    await invokeCore(page, 'add_task', { text });
  }
  const done = await invokeCore<Added | null>(page, 'add_task', { text: 'Water the plants' });
  if (done) await invokeCore(page, 'set_task_done', { id: done.id, done: true });
  for (const [text, hours] of [['Call the dentist', 3], ['Pick up the parcel at the post office', 26], ['Team retrospective', 74]] as const) {
    const task = await invokeCore<Added | null>(page, 'add_task', { text });
    if (task) await invokeCore(page, 'set_task_due', { id: task.id, dueTs: NOW + hours * 3_600 });
  }
  for (const [title, text] of [
    ['Trip ideas', 'Lyon in spring: the old town, the food market, a day in the Beaujolais hills.'],
    ['Meeting notes', 'Budget approved. Ana reviews the numbers; the launch moves to the second week of May.'],
    ['Gift list', 'Books for Marta, a scarf for Luis, concert tickets for the twins.'],
  ]) {
    const note = await invokeCore<Added | null>(page, 'add_note', { text });
    if (note) await invokeCore(page, 'set_note_title', { id: note.id, title });
  }
  for (const [correct, mishears] of [['Nuvra', ['new bra', 'nuvera']], ['Kubernetes', ['cooper netties']], ['García', ['garcia']]] as const) {
    await invokeCore(page, 'add_dictionary_entry', { correct, mishears });
  }
  for (const [trigger, expansion] of [
    ['my address', 'Calle Mayor 12, 28013 Madrid'],
    ['sign off', 'Best regards,\nAna García\nHead of Operations'],
    ['zoom link', 'https://example.com/j/123456789'],
  ]) {
    await invokeCore(page, 'add_snippet', { trigger, expansion });
  }
  for (const [name, email, phone] of [
    ['Ana García', 'ana@example.com', '+34 600 123 456'],
    ['Luis Martín', 'luis@example.com', null],
    ['Marta Ruiz', null, '+34 611 987 654'],
  ]) {
    await invokeCore(page, 'add_contact', { name, email, phone });
  }
  for (const [name, content] of [
    ['Invoice reminder', 'Dear {{name}},\n\nThis is a reminder that invoice {{number}} is due on {{date}}.\n\nBest regards'],
    ['Quarterly report for the board of directors', 'Quarter: {{quarter}}\nRevenue: {{revenue}}\nHighlights: {{highlights}}'],
    ['Welcome letter', 'Welcome to the team, {{name}}! Your first day is {{date}}.'],
  ]) {
    await invokeCore(page, 'add_template_from_text', { name, content });
  }
}
