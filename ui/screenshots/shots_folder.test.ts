import { mkdirSync, mkdtempSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';

import { barShotName, hubShotName, prepareShotsFolder } from './shots_folder';

const HOME = hubShotName('home', 'en', 'dark', { width: 920, height: 617 });
const TEMPLATES = hubShotName('documents_templates', 'es', 'light', { width: 1440, height: 900 });
const BAR = barShotName('quick_entry_ok', 'es', { width: 488, height: 262.5 });

describe('the screenshots folder', () => {
  let root: string;
  beforeEach(() => {
    root = mkdtempSync(path.join(tmpdir(), 'nuvra-shots-folder-'));
  });
  afterEach(() => rmSync(root, { recursive: true, force: true }));

  const fill = (folder: string, files: string[], folders: string[] = []) => {
    mkdirSync(folder, { recursive: true });
    for (const name of files) writeFileSync(path.join(folder, name), 'x');
    for (const name of folders) mkdirSync(path.join(folder, name));
  };

  it('creates a missing folder and empties one that holds only an earlier set', () => {
    const missing = path.join(root, 'new', 'shots');
    prepareShotsFolder(missing);
    expect(readdirSync(missing)).toEqual([]);
    const earlier = path.join(root, 'earlier');
    fill(earlier, [HOME, TEMPLATES, BAR]);
    prepareShotsFolder(earlier);
    expect(readdirSync(earlier)).toEqual([]);
  });

  it.each([
    ['a photo of the user', ['holiday.png']],
    ['a page name in another language', ['home-fr-dark-920x617.png']],
    ['a text file named like a shot', ['home-en-dark-920x617.txt']],
    ['a picture of a page the hub does not have', ['holidays-en-dark-920x617.png']],
  ])('refuses a folder holding %s and changes nothing in it', (_what, foreign) => {
    const folder = path.join(root, 'pictures');
    fill(folder, [HOME, BAR, ...foreign]);
    expect(() => prepareShotsFolder(folder)).toThrow(foreign[0]);
    expect(readdirSync(folder).sort()).toEqual([HOME, BAR, ...foreign].sort());
  });

  it('refuses a folder holding a folder, even one named like a shot, and a path that is a file', () => {
    const folder = path.join(root, 'pictures');
    fill(folder, [HOME], [BAR]);
    fill(path.join(folder, BAR), ['kept.png']);
    expect(() => prepareShotsFolder(folder)).toThrow(BAR);
    expect(readdirSync(path.join(folder, BAR))).toEqual(['kept.png']);
    expect(readdirSync(folder).sort()).toEqual([HOME, BAR].sort());
    const file = path.join(folder, HOME);
    expect(() => prepareShotsFolder(file)).toThrow('not a folder');
    expect(readdirSync(folder).sort()).toEqual([HOME, BAR].sort());
  });
});
