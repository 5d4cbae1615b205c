// The hub stylesheet's Inter faces against the font files they name: each file must exist in the
// installed package, and each face's Unicode ranges must be the ones the package gives for that file,
// or the browser would fetch a subset for characters it does not hold.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { describe, expect, it } from 'vitest';

const require = createRequire(import.meta.url);
const SUBSETS = ['cyrillic-ext', 'cyrillic', 'greek-ext', 'greek', 'vietnamese', 'latin-ext', 'latin'];
const WEIGHTS = [400, 500, 600, 700];

interface Face {
  weight: string;
  urls: string[];
  range: string;
}

function faces(css: string, urlPrefix: string): Face[] {
  return [...css.matchAll(/@font-face\s*{([^}]*)}/g)].map(([, body = '']) => ({
    weight: /font-weight:\s*(\d+)/.exec(body)?.[1] ?? '',
    urls: [...body.matchAll(/url\('?([^')]+)'?\)/g)].map(([, url = '']) => url.replace(urlPrefix, '')),
    range: (/unicode-range:\s*([^;]+);/.exec(body)?.[1] ?? '').replace(/\s+/g, ''),
  }));
}

const ours = faces(readFileSync(new URL('./fonts.css', import.meta.url), 'utf8'), '@fontsource/inter/files/');

describe('Inter font faces', () => {
  it('hold 28 upright faces, weight by weight, each subset in the same order, woff2 before woff', () => {
    const expected = WEIGHTS.flatMap((weight) =>
      SUBSETS.map((subset) => ({
        weight: String(weight),
        urls: [`inter-${subset}-${weight}-normal.woff2`, `inter-${subset}-${weight}-normal.woff`],
      })),
    );
    expect(ours.map(({ weight, urls }) => ({ weight, urls }))).toEqual(expected);
  });

  it('name files of the installed package, with the package’s Unicode ranges', () => {
    for (const weight of WEIGHTS) {
      const packageCss = readFileSync(require.resolve(`@fontsource/inter/${weight}.css`), 'utf8');
      const packageFaces = faces(packageCss, './files/');
      for (const face of ours.filter((f) => f.weight === String(weight))) {
        for (const url of face.urls) expect(() => require.resolve(`@fontsource/inter/files/${url}`)).not.toThrow();
        const match = packageFaces.find((f) => f.urls[0] === face.urls[0]);
        expect(match?.range, face.urls[0]).toBe(face.range);
      }
    }
  });
});
