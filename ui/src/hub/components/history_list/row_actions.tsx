import { useEffect, useRef, useState, type CSSProperties } from 'react';

import { Icon } from '../../../design/icons';
import { useTexts } from '../../../texts/providers';
import { themeVars } from '../../theme';

const COPIED_MS = 1_400;

const iconButton: CSSProperties = {
  width: 28,
  height: 28,
  display: 'flex',
  alignItems: 'center',
  justifyContent: 'center',
  borderRadius: 8,
  border: 'none',
  background: 'transparent',
  color: themeVars.textMuted,
  cursor: 'pointer',
};

// Puts the text on the clipboard through the page's own clipboard access; a check shows for 1.4 s
// after a write that worked, nothing after one that failed.
export function CopyButton({ text, rowActive }: { text: string; rowActive: boolean }) {
  const texts = useTexts().home;
  const [copied, setCopied] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const live = useRef(true);
  useEffect(() => {
    live.current = true;
    return () => {
      live.current = false;
      clearTimeout(timer.current);
    };
  }, []);

  const copy = () => {
    void Promise.resolve()
      .then(() => navigator.clipboard.writeText(text))
      .then(
        () => {
          if (!live.current) return;
          setCopied(true);
          clearTimeout(timer.current);
          timer.current = setTimeout(() => setCopied(false), COPIED_MS);
        },
        () => {
          // A refused write shows no confirmation.
        },
      );
  };

  return (
    <button
      type="button"
      data-copy=""
      title={copied ? texts.copied : texts.copy}
      aria-label={copied ? texts.copied : texts.copy}
      onClick={copy}
      style={{ ...iconButton, visibility: rowActive || copied ? 'visible' : 'hidden', color: copied ? themeVars.accent : iconButton.color }}
    >
      <Icon name={copied ? 'check' : 'copy'} size={14} />
    </button>
  );
}

export function RemoveButton({ title, rowActive, onRemove }: { title: string; rowActive: boolean; onRemove: () => void }) {
  return (
    <button
      type="button"
      data-remove=""
      title={title}
      aria-label={title}
      onClick={onRemove}
      style={{ ...iconButton, visibility: rowActive ? 'visible' : 'hidden' }}
    >
      <Icon name="close" size={14} />
    </button>
  );
}
