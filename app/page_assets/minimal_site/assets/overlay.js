// The bar's stand-in page until the real pages are built: a dot that follows the bar state event.
import { bridge } from './page.js';

const root = document.getElementById('root');
const dot = document.createElement('div');
dot.className = 'dot idle';
root.append(dot);
bridge().listen('kovi://flowbar/state', (payload) => { dot.className = `dot ${payload.state}`; });
