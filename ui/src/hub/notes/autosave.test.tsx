// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import { AUTOSAVE_DELAY_MS, RETRY_FIRST_MS, useAutosavedField, type AutosavedField } from './autosave';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

interface Pending {
  value: string;
  answer: (taken: boolean) => void;
}

let root: Root;
let field: AutosavedField;
let sends: Pending[];
let tracked: Promise<unknown>[];

function Probe({ initial }: { initial: string }) {
  field = useAutosavedField(
    initial,
    (value) => new Promise<boolean>((resolve) => sends.push({ value, answer: resolve })),
    (write) => tracked.push(write),
  );
  return null;
}

async function show(initial = 'saved') {
  root = createRoot(document.createElement('div'));
  await act(async () => root.render(<Probe initial={initial} />));
}

const type = (value: string) => act(async () => field.change(value));
const wait = (ms: number) => act(async () => vi.advanceTimersByTime(ms));
const answer = (index: number, taken: boolean) => act(async () => sends[index]!.answer(taken));

beforeEach(() => {
  vi.useFakeTimers();
  sends = [];
  tracked = [];
});

afterEach(() => {
  act(() => root.unmount());
  vi.useRealTimers();
});

describe('useAutosavedField', () => {
  it('sends once typing has paused, and shows saved only when the core took it', async () => {
    await show();
    await type('a');
    await wait(AUTOSAVE_DELAY_MS - 1);
    await type('ab');
    await wait(AUTOSAVE_DELAY_MS - 1);
    expect(sends).toHaveLength(0);
    expect(field.saved).toBe(false);
    await wait(1);
    expect(sends.map((s) => s.value)).toEqual(['ab']);
    expect(field.saved).toBe(false);
    await answer(0, true);
    expect(field.saved).toBe(true);
  });

  it('keeps a value the core did not take unsaved and sends it again, later each time', async () => {
    await show();
    await type('draft');
    await wait(AUTOSAVE_DELAY_MS);
    await answer(0, false);
    expect(field.saved).toBe(false);
    await wait(RETRY_FIRST_MS);
    expect(sends.map((s) => s.value)).toEqual(['draft', 'draft']);
    await answer(1, false);
    await wait(RETRY_FIRST_MS);
    expect(sends).toHaveLength(2);
    await wait(RETRY_FIRST_MS);
    expect(sends).toHaveLength(3);
    expect(field.saved).toBe(false);
    await answer(2, true);
    expect(field.saved).toBe(true);
    await wait(60_000);
    expect(sends).toHaveLength(3);
  });

  it('goes back to saved without sending when the saved value is typed again', async () => {
    await show('same');
    await type('samex');
    await type('same');
    expect(field.saved).toBe(true);
    await wait(AUTOSAVE_DELAY_MS * 3);
    expect(sends).toHaveLength(0);
  });

  it('does not let an older answer decide, and saves again what the core was left without', async () => {
    await show('old');
    await type('one');
    await wait(AUTOSAVE_DELAY_MS);
    // Back to the stored text while "one" is on its way: nothing to send yet.
    await type('old');
    expect(field.saved).toBe(true);
    // The core took "one": the shown "old" must now be sent again.
    await answer(0, true);
    expect(field.saved).toBe(false);
    await wait(AUTOSAVE_DELAY_MS);
    expect(sends.map((s) => s.value)).toEqual(['one', 'old']);
    await answer(1, true);
    expect(field.saved).toBe(true);
  });

  it('sends an unsaved value at once when it goes away, and nothing when all is saved', async () => {
    await show('kept');
    await type('kept and more');
    act(() => root.unmount());
    expect(sends.map((s) => s.value)).toEqual(['kept and more']);
    expect(tracked).toHaveLength(1);
    await wait(AUTOSAVE_DELAY_MS * 2);
    expect(sends).toHaveLength(1);

    sends = [];
    await show('kept');
    act(() => root.unmount());
    expect(sends).toHaveLength(0);
    await show();
  });

  it('on going away, sends the shown value again over a save of another value still on its way', async () => {
    await show('old');
    await type('one');
    await wait(AUTOSAVE_DELAY_MS);
    // Typed back to the stored value while "one" is on its way, then the editor closes at once.
    await type('old');
    act(() => root.unmount());
    expect(sends.map((s) => s.value)).toEqual(['one', 'old']);
    expect(tracked).toHaveLength(1);
    await show();
  });
});
