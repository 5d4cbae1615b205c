// Adds to the build's report what each window fetches before it can show anything: its entry page, its
// script, every chunk that script imports statically and their stylesheets, gzipped as the report sizes
// the files one by one. Chunks fetched later (the Spanish texts, the larger bar cards, the PDF renderer)
// and font files are not counted.
import { gzipSync } from 'node:zlib';

import type { Plugin } from 'vite';

interface BundleFile {
  type: 'chunk' | 'asset';
  fileName: string;
  code?: string;
  source?: string | Uint8Array;
  imports?: string[];
  isEntry?: boolean;
  facadeModuleId?: string | null;
  viteMetadata?: { importedCss: Set<string> };
}

function gzippedSize(file: BundleFile): number {
  const content = file.type === 'chunk' ? file.code! : file.source!;
  return gzipSync(typeof content === 'string' ? Buffer.from(content) : content).length;
}

// The files the page loads at once, from its script through the static imports.
function firstLoadFiles(bundle: Record<string, BundleFile>, entry: BundleFile): Set<string> {
  const files = new Set<string>();
  const pending = [entry.fileName];
  while (pending.length > 0) {
    const name = pending.pop()!;
    if (files.has(name)) continue;
    files.add(name);
    const file = bundle[name]!;
    pending.push(...(file.imports ?? []));
    for (const css of file.viteMetadata?.importedCss ?? []) files.add(css);
  }
  return files;
}

// Runs once the bundle is written, when the entry pages are in it too, and prints after the report of the
// files; nothing for a build that reports no compressed sizes (the browser tests' own build).
export function firstLoadReport(): Plugin {
  const lines: string[] = [];
  let reported = true;
  return {
    name: 'nuvra-first-load-report',
    apply: 'build',
    configResolved(config) {
      reported = config.build.reportCompressedSize;
    },
    writeBundle(_options, output) {
      const bundle = output as unknown as Record<string, BundleFile>;
      lines.length = 0;
      if (!reported) return;
      for (const entry of Object.values(bundle)) {
        if (entry.type !== 'chunk' || !entry.isEntry || !entry.facadeModuleId?.endsWith('.html')) continue;
        const facade = entry.facadeModuleId.replaceAll('\\', '/');
        const page = Object.values(bundle).find((file) => file.type === 'asset' && facade.endsWith(`/${file.fileName}`));
        const files = firstLoadFiles(bundle, entry);
        if (page) files.add(page.fileName);
        const bytes = [...files].reduce((sum, name) => sum + gzippedSize(bundle[name]!), 0);
        lines.push(`first load of ${page?.fileName ?? entry.fileName}: ${(bytes / 1000).toFixed(2)} kB gzipped (${[...files].sort().join(', ')})`);
      }
    },
    closeBundle() {
      for (const line of lines.sort()) console.log(line);
    },
  };
}
