// The WhatsApp mark as an outline glyph of our own drawing: the icon set carries no brand marks.
// Built through the icon set's own factory, so it takes exactly the props of every other glyph
// (size, color, strokeWidth, absoluteStrokeWidth, style, className) and draws in the same 24-unit box.
import { createLucideIcon } from 'lucide-react';

export const WhatsAppGlyph = createLucideIcon({
  name: 'whatsapp',
  size: 24,
  node: [
    // A round speech bubble (centre 12.5,11.5, radius 9) whose tail points down to the left.
    ['path', { d: 'M4.34 15.3 3 21l5-1.71A9 9 0 1 0 4.34 15.3Z', key: 'bubble' }],
    // The handset inside it, earpiece up and to the left, mouthpiece down and to the right.
    [
      'path',
      {
        d: 'M8.9 7.6c-.6.3-1 1.1-.9 1.9.4 2.6 2.8 5.2 5.6 6.1.8.3 1.7 0 2.1-.7l.3-.5c.2-.4.1-.8-.3-1l-1.6-.9c-.3-.2-.8-.1-1 .2l-.4.6c-1.3-.5-2.4-1.6-2.9-2.9l.6-.4c.3-.2.4-.7.2-1l-.9-1.6c-.2-.4-.6-.5-.8-.3Z',
        key: 'handset',
      },
    ],
  ],
});
