// Holds the command wrappers against the core's own command table, the file the program's build
// writes (build/ui-command-table.json; another one through NUVRA_COMMAND_TABLE_FILE, relative to ui/).
// The wrappers are run, with the host call stubbed, so the check covers what they actually send.
import { existsSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { beforeEach, describe, expect, it, vi } from 'vitest';

vi.mock('./invoke', () => ({
  invokeCommand: vi.fn(async () => undefined),
  isInShell: () => false,
}));

import * as commands from './commands';
import { COMMAND_ARGUMENTS, argumentKeys, type CommandName } from './commands';
import { invokeCommand } from './invoke';

// Commands of the core that no page calls.
const NOT_CALLED_BY_PAGES = ['get_transform_history', 'open_microphone_settings'];

// Functions of the commands module that are not wrappers.
const NOT_WRAPPERS = new Set(['argumentKeys']);

// Wrappers whose name is not the command's name in camelCase.
const EXTRA_WRAPPERS: Record<string, string> = { setSettingsConfirmed: 'set_settings' };

interface TableArgument {
  key: string;
  type: string;
  optional: boolean;
}

interface TableCommand {
  name: string;
  arguments: TableArgument[];
}

function readCommandTable(): Map<string, TableCommand> {
  const uiFolder = fileURLToPath(new URL('../../', import.meta.url));
  const file = path.resolve(uiFolder, process.env.NUVRA_COMMAND_TABLE_FILE ?? '../build/ui-command-table.json');
  if (!existsSync(file)) {
    throw new Error(
      `The core's command table is missing: ${file}. Build the program (its target ` +
        'nuvra-command-table-file writes it), or name the file in NUVRA_COMMAND_TABLE_FILE.',
    );
  }
  const table = JSON.parse(readFileSync(file, 'utf8')) as { commands?: TableCommand[] };
  if (!Array.isArray(table.commands)) throw new Error(`${file} holds no "commands" list`);
  return new Map(table.commands.map((command) => [command.name, command]));
}

const table = readCommandTable();
const wrapped = Object.keys(COMMAND_ARGUMENTS) as CommandName[];

const camelCase = (name: string) => name.replace(/_([a-z])/g, (_, letter: string) => letter.toUpperCase());

type Wrapper = (...values: unknown[]) => Promise<unknown>;
const wrappers = (Object.entries(commands) as [string, unknown][]).filter(
  (entry): entry is [string, Wrapper] => typeof entry[1] === 'function' && !NOT_WRAPPERS.has(entry[0]),
);

const tableKeys = (name: string) =>
  table.get(name)?.arguments.map(({ key, optional }) => ({ key, optional }));

describe('the wrappers against the core command table', () => {
  it.each(wrapped)('%s has the core command keys, order and optional marks', (name) => {
    expect(table.has(name), `the core has no command ${name}`).toBe(true);
    expect(argumentKeys(name)).toEqual(tableKeys(name));
  });

  it('wraps every command of the core the pages call, and only those', () => {
    const unwrapped = [...table.keys()].filter((name) => !(name in COMMAND_ARGUMENTS));
    expect(unwrapped.sort()).toEqual([...NOT_CALLED_BY_PAGES].sort());
  });

  it('has one wrapper per command named after it, and setSettingsConfirmed', () => {
    const expected = [...wrapped.map(camelCase), ...Object.keys(EXTRA_WRAPPERS)].sort();
    expect(wrappers.map(([wrapperName]) => wrapperName).sort()).toEqual(expected);
  });
});

describe('what each wrapper sends', () => {
  const sentinels = Array.from({ length: 8 }, (_, index) => `value ${index}`);

  beforeEach(() => {
    vi.mocked(invokeCommand).mockClear();
  });

  const sentCall = () => {
    expect(invokeCommand).toHaveBeenCalledTimes(1);
    const [name, args] = vi.mocked(invokeCommand).mock.calls[0]!;
    return { name, args: args ?? {} };
  };

  it.each(wrappers)('%s sends its values under the core keys, in order', async (wrapperName, wrapper) => {
    await wrapper(...sentinels);
    const { name, args } = sentCall();
    if (wrapperName in EXTRA_WRAPPERS) expect(name).toBe(EXTRA_WRAPPERS[wrapperName]);
    else expect(camelCase(name)).toBe(wrapperName);
    const command = table.get(name);
    expect(command, `the core has no command ${name}`).toBeDefined();

    expect(Object.keys(args)).toEqual(command!.arguments.map(({ key }) => key));
    let next = 0;
    for (const { key } of command!.arguments) {
      if (key === 'tzOffsetMinutes') expect(args[key]).toBe(new Date().getTimezoneOffset());
      else expect(args[key], key).toBe(sentinels[next++]);
    }
  });

  it.each(wrappers)('%s sends every key, an absent one as null', async (_, wrapper) => {
    await wrapper();
    const { name, args } = sentCall();
    const command = table.get(name)!;
    expect(Object.keys(args)).toEqual(command.arguments.map(({ key }) => key));
    for (const { key, optional } of command.arguments) {
      if (optional) expect(args[key], key).toBeNull();
    }
  });
});
