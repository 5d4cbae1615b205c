// The pages: two entry pages (the hub's index.html, the bar's overlay.html) whose scripts share one
// chunk, built into dist/, from which the desktop program's build compresses its page-asset table.
import react from '@vitejs/plugin-react';
import { defineConfig } from 'vitest/config';

import { firstLoadReport } from './first_load_report';

export default defineConfig({
  plugins: [react(), firstLoadReport()],
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    // The program carries every file: no source maps, and no inlining of fonts into the stylesheet.
    sourcemap: false,
    assetsInlineLimit: 0,
    reportCompressedSize: true,
    rolldownOptions: {
      input: { hub: 'index.html', overlay: 'overlay.html' },
      output: {
        entryFileNames: 'assets/[name]-[hash].js',
        chunkFileNames: 'assets/[name]-[hash].js',
        assetFileNames: 'assets/[name]-[hash][extname]',
        // One shared chunk, "accent", for what both page scripts load at start besides their own
        // folders: React, the design tokens and icons, the bar's texts, the helpers and the bridge. The
        // program stores it once and both windows load it; what only one window loads at start (the
        // hub's texts and helpers) stays in that window's script. Modules reached only by a dynamic import
        // (the bridge's shell shims, the Spanish texts) are not "$initial" and keep chunks of their own; the hub's
        // stylesheet stays the hub's. The browser tests' probe pages (e2e/pages/, built with the pages for
        // the tests only) keep their own scripts.
        codeSplitting: {
          groups: [
            {
              name: 'accent',
              tags: ['$initial'],
              minShareCount: 2,
              test: (id: string) =>
                !/[\\/](src[\\/](hub|bar)|e2e)[\\/]/.test(id) && !/\.(css|html)($|\?)/.test(id),
            },
          ],
        },
      },
    },
  },
  test: {
    projects: [
      {
        extends: true,
        test: { name: 'unit', include: ['src/**/*.test.ts', 'src/**/*.test.tsx', 'screenshots/**/*.test.ts'], environment: 'node' },
      },
      {
        extends: true,
        test: {
          name: 'browser',
          include: ['e2e/**/*.test.ts'],
          environment: 'node',
          globalSetup: ['e2e/support/built_pages.ts'],
          testTimeout: 60_000,
          hookTimeout: 60_000,
          fileParallelism: false,
        },
      },
      {
        // The screenshot set (npm run screenshots), never part of the tests.
        extends: true,
        test: {
          name: 'screenshots',
          include: ['screenshots/**/*.shots.ts'],
          environment: 'node',
          globalSetup: ['e2e/support/built_pages.ts'],
          testTimeout: 1_800_000,
          hookTimeout: 60_000,
        },
      },
    ],
  },
});
