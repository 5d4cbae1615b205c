import { useEffect, useState } from 'react';

import { fillTemplateText, generateFromTemplate } from '../../../bridge/commands';
import type { TemplateEntry, TextMap } from '../../../bridge/types';
import { Icon } from '../../../design/icons';
import { useTexts } from '../../../texts/providers';
import { HubButton } from '../../components/hub_button';
import { themeVars } from '../../theme';
import { failureText } from '../card_looks';
import { ErrorLine } from '../card_parts';
import { useLiveFlag } from '../live_flag';
import { DIALOG_TITLE_STYLE, FIELD_STYLE, LinkButton, ModalFrame } from '../modal_frame';
import { emptyRow, isBlankCell } from './bulk_rows';

// How long the Copy button shows that the text was copied.
export const COPIED_FEEDBACK_MS = 1_400;

export interface SingleFillDialogProps {
  template: TemplateEntry;
  onClose: () => void;
  onSwitchToBulk: () => void;
  // The values a fill was made with, for the page's copy of the template.
  onValuesUsed: (values: TextMap) => void;
}

// Fills a template once: a DOCX template is saved where the user picks, a text template's filled
// text is shown to copy.
export function SingleFillDialog({ template, onClose, onSwitchToBulk, onValuesUsed }: SingleFillDialogProps) {
  const texts = useTexts().templates;
  const [values, setValues] = useState<TextMap>(() => emptyRow(template.variables));
  const [running, setRunning] = useState(false);
  const [failure, setFailure] = useState<string | null>(null);
  const [filled, setFilled] = useState<string | null>(null);
  const live = useLiveFlag();

  const complete = template.variables.every((name) => !isBlankCell(values[name]));
  const hasLastValues = Object.keys(template.last_values ?? {}).length > 0;

  const generate = async () => {
    const sent = { ...values };
    setRunning(true);
    setFailure(null);
    const outcome = template.kind === 'text' ? await fillTemplateText(template.id, sent) : await generateFromTemplate(template.id, sent);
    // The values were used even when the dialog was closed meanwhile; the dialog itself is gone.
    if (outcome.outcome === 'Success') onValuesUsed(sent);
    if (!live.current) return;
    setRunning(false);
    if (outcome.outcome === 'Failed') {
      setFailure(failureText(outcome.value, texts, texts.couldNotGenerate));
      return;
    }
    // A closed save dialog leaves the form as it was.
    if (outcome.outcome !== 'Success') return;
    if (template.kind === 'text') setFilled(typeof outcome.value === 'string' ? outcome.value : '');
    else onClose();
  };

  return (
    <ModalFrame width={380} maxWidthPercent={90} maxHeightPercent={80} onClose={onClose} labelledBy="single-fill-title">
      {filled !== null ? (
        <FilledView name={template.name} text={filled} onDone={onClose} />
      ) : (
        <>
          <div style={{ padding: '20px 20px 12px' }}>
            <div id="single-fill-title" style={DIALOG_TITLE_STYLE}>
              {template.name}
            </div>
            <div style={{ marginTop: 6, color: themeVars.textMuted, lineHeight: 1.45 }}>
              {template.kind === 'text' ? texts.fillOutSubText : texts.fillOutSub}
            </div>
            <div style={{ display: 'flex', flexWrap: 'wrap', gap: 10, marginTop: 8, alignItems: 'center' }}>
              <LinkButton onClick={onSwitchToBulk}>{texts.switchToBulk}</LinkButton>
              {hasLastValues && (
                <HubButton variant="ghost" size="sm" onClick={() => setValues((current) => ({ ...current, ...template.last_values }))}>
                  {texts.useLastValues}
                </HubButton>
              )}
            </div>
          </div>
          <div style={{ flex: 1, minHeight: 0, overflowY: 'auto', padding: '0 20px', display: 'flex', flexDirection: 'column', gap: 10 }}>
            {template.variables.length === 0 ? (
              <div style={{ fontStyle: 'italic', color: themeVars.textMuted }}>{texts.noVariablesFound}</div>
            ) : (
              template.variables.map((name, index) => (
                <label key={index} style={{ display: 'flex', flexDirection: 'column', gap: 4 }}>
                  <span style={{ fontSize: 12.5, fontWeight: 600, color: themeVars.textMuted }}>{name}</span>
                  <input
                    data-field={name}
                    autoFocus={index === 0}
                    value={values[name] ?? ''}
                    onChange={(event) => setValues((current) => ({ ...current, [name]: event.target.value }))}
                    style={FIELD_STYLE}
                  />
                </label>
              ))
            )}
            {failure !== null && <ErrorLine>{failure}</ErrorLine>}
          </div>
          <div style={{ display: 'flex', justifyContent: 'flex-end', gap: 8, padding: '16px 20px 20px' }}>
            <HubButton variant="accent" disabled={!complete || running} onClick={() => void generate()}>
              {running ? texts.generating : texts.generate}
            </HubButton>
          </div>
        </>
      )}
    </ModalFrame>
  );
}

function FilledView({ name, text, onDone }: { name: string; text: string; onDone: () => void }) {
  const texts = useTexts().templates;
  // A new mark for every copy, so that copying again shows it for the full time again.
  const [copied, setCopied] = useState<object | null>(null);

  useEffect(() => {
    if (copied === null) return;
    const timer = setTimeout(() => setCopied(null), COPIED_FEEDBACK_MS);
    return () => clearTimeout(timer);
  }, [copied]);

  const copy = async () => {
    try {
      await navigator.clipboard.writeText(text);
      setCopied({});
    } catch {
      // The clipboard refused: no "Copied" mark, the text is still there to select.
    }
  };

  return (
    <>
      <div style={{ padding: '20px 20px 12px' }}>
        <div id="single-fill-title" style={DIALOG_TITLE_STYLE}>
          {name}
        </div>
      </div>
      <div style={{ padding: '0 20px', minHeight: 0, display: 'flex', flexDirection: 'column' }}>
        <div
          data-filled-text=""
          style={{
            maxHeight: 320,
            overflowY: 'auto',
            whiteSpace: 'pre-wrap',
            overflowWrap: 'anywhere',
            padding: '10px 12px',
            borderRadius: 10,
            background: themeVars.raised,
            border: `1px solid ${themeVars.border}`,
            lineHeight: 1.5,
          }}
        >
          {text}
        </div>
      </div>
      <div style={{ display: 'flex', justifyContent: 'flex-end', gap: 8, padding: '16px 20px 20px' }}>
        <HubButton variant="ghost" onClick={onDone}>
          {texts.done}
        </HubButton>
        <HubButton variant="accent" onClick={() => void copy()}>
          <span style={{ display: 'inline-flex', alignItems: 'center', gap: 6 }}>
            <Icon name={copied !== null ? 'check' : 'copy'} size={14} />
            {copied !== null ? texts.copied : texts.copy}
          </span>
        </HubButton>
      </div>
    </>
  );
}
