import { useState } from 'react';

import { addTemplateFromText } from '../../bridge/commands';
import { useTexts } from '../../texts/providers';
import { HubButton } from '../components/hub_button';
import { themeVars } from '../theme';
import { failureText } from './card_looks';
import { ErrorLine } from './card_parts';
import { DIALOG_TITLE_STYLE, FIELD_STYLE, ModalFrame } from './modal_frame';
import { useLiveFlag } from './live_flag';

// A text template typed or pasted in place of an imported file.
export function NewTextTemplateDialog({ onClose, onCreated }: { onClose: () => void; onCreated: () => void }) {
  const texts = useTexts().templates;
  const [name, setName] = useState('');
  const [content, setContent] = useState('');
  const [running, setRunning] = useState(false);
  const [failure, setFailure] = useState<string | null>(null);
  const live = useLiveFlag();

  const ready = name.trim() !== '' && content.trim() !== '' && !running;

  const create = async () => {
    setRunning(true);
    setFailure(null);
    const outcome = await addTemplateFromText(name.trim(), content);
    if (outcome.outcome === 'Success') onCreated();
    if (!live.current) return;
    setRunning(false);
    if (outcome.outcome === 'Success') onClose();
    else if (outcome.outcome === 'Failed') setFailure(failureText(outcome.value, texts, texts.couldNotCreateTemplate));
  };

  return (
    <ModalFrame width={460} maxWidthPercent={90} maxHeightPercent={80} onClose={onClose} labelledBy="new-text-template-title">
      <div style={{ padding: 20, display: 'flex', flexDirection: 'column', gap: 12, overflowY: 'auto' }}>
        <div>
          <div id="new-text-template-title" style={DIALOG_TITLE_STYLE}>
            {texts.newTextTemplate}
          </div>
          <div style={{ marginTop: 6, color: themeVars.textMuted, lineHeight: 1.45 }}>{texts.textTemplateSub}</div>
        </div>
        <input
          data-template-name=""
          autoFocus
          value={name}
          placeholder={texts.namePlaceholder}
          onChange={(event) => setName(event.target.value)}
          style={FIELD_STYLE}
        />
        <textarea
          data-template-text=""
          rows={10}
          value={content}
          placeholder={texts.textPlaceholder}
          onChange={(event) => setContent(event.target.value)}
          style={{ ...FIELD_STYLE, resize: 'vertical', lineHeight: 1.45 }}
        />
        {failure !== null && <ErrorLine>{failure}</ErrorLine>}
        <div style={{ display: 'flex', justifyContent: 'flex-end', gap: 8 }}>
          <HubButton variant="ghost" onClick={onClose}>
            {texts.cancel}
          </HubButton>
          <HubButton variant="accent" disabled={!ready} onClick={() => void create()}>
            {running ? texts.generating : texts.create}
          </HubButton>
        </div>
      </div>
    </ModalFrame>
  );
}
