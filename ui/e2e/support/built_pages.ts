// Builds the pages once per browser-test run, as the program ships them, together with the test-only
// probe pages under e2e/pages/, into a temporary folder that the tests' page servers serve. A built page
// loads in a few requests where the development server would serve every source module on its own:
// on two busy cores that was most of each test's time.
import { mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { build } from 'vite';
import type { TestProject } from 'vitest/node';

import { UI_FOLDER } from './paths';

declare module 'vitest' {
  export interface ProvidedContext {
    builtPagesFolder: string;
  }
}

function probePages(): Record<string, string> {
  const folder = path.join(UI_FOLDER, 'e2e/pages');
  const entries: Record<string, string> = {};
  for (const file of readdirSync(folder)) {
    if (file.endsWith('.html')) entries[`probe_${path.basename(file, '.html')}`] = path.join(folder, file);
  }
  return entries;
}

export default async function buildPagesOnce(project: TestProject): Promise<() => void> {
  const outDir = mkdtempSync(path.join(tmpdir(), 'nuvra-built-pages-'));
  await build({
    root: UI_FOLDER,
    configFile: path.join(UI_FOLDER, 'vite.config.ts'),
    logLevel: 'warn',
    build: {
      outDir,
      emptyOutDir: true,
      reportCompressedSize: false,
      rolldownOptions: {
        input: { hub: path.join(UI_FOLDER, 'index.html'), overlay: path.join(UI_FOLDER, 'overlay.html'), ...probePages() },
      },
    },
  });
  project.provide('builtPagesFolder', outDir);
  return () => rmSync(outDir, { recursive: true, force: true });
}
