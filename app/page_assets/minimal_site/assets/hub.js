// The hub's stand-in page until the real pages are built: it shows that the page is served, that a
// command is answered and that events arrive.
import { bridge, line } from './page.js';

const root = document.getElementById('root');
const heading = document.createElement('h1');
heading.textContent = 'Nuvra';
root.append(heading);
const language = line(root, 'Language: …');
const lastEvent = line(root, 'No event yet');

bridge().invoke('get_language', {}).then(
  (answer) => { language.textContent = `Language: ${answer}`; },
  (error) => { language.textContent = `Language: failed (${error})`; });
bridge().listen('kovi://hub/open-page', (payload) => { lastEvent.textContent = `Open page: ${payload.page}`; });
