// Where the browser tests find the pages and the programs they drive. Relative paths, in the
// environment variables too, are taken from the pages' folder (ui/).
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const UI_FOLDER = fileURLToPath(new URL('../../', import.meta.url));

export function fromUiFolder(file: string): string {
  return path.resolve(UI_FOLDER, file);
}
