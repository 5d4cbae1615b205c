import { useEffect, useRef, useState, type CSSProperties, type ReactNode } from 'react';

import type { CloudProvider } from '../../bridge/types';
import { Icon } from '../../design/icons';
import { useLanguage, useTexts } from '../../texts/providers';
import { themeVars } from '../theme';
import { CLOUD_MODELS, listedModel, markedRowId, storedModelKind, storedValueForRow, type CloudModelInfo } from './cloud_models';
import { LINK_STYLE } from './provider_texts';

export interface ModelPickerProps {
  provider: CloudProvider;
  // The stored `cloud_model`: empty for the provider's default.
  stored: string;
  // The provider's default model id as the core answered it; empty until then or when it failed.
  defaultId: string;
  // Stores a value at once, dropping a custom id still waiting to be saved.
  onChoose: (value: string) => void;
  // Stores a typed custom id once typing stops.
  onType: (value: string) => void;
}

// The model of one provider: its list with a drop-down, or a field for any model id. Drawn anew for
// each provider.
export function ModelPicker({ provider, stored, defaultId, onChoose, onType }: ModelPickerProps) {
  const texts = useTexts().cloud;
  const language = useLanguage();
  const [custom, setCustom] = useState(() => storedModelKind(provider, stored) === 'custom');
  const [open, setOpen] = useState(false);
  // The field shows what was typed, also while it waits to be saved and after it was.
  const [draft, setDraft] = useState(() => (storedModelKind(provider, stored) === 'custom' ? stored : ''));
  const draftNow = useRef(draft);
  const picker = useRef<HTMLDivElement>(null);

  // A value stored from elsewhere (a voice command, another window) replaces the field's text; the
  // field's own saves arrive equal to it and leave it alone.
  useEffect(() => {
    if (stored === draftNow.current) return;
    const next = storedModelKind(provider, stored) === 'custom' ? stored : '';
    draftNow.current = next;
    setDraft(next);
  }, [provider, stored]);

  useEffect(() => {
    if (!open) return;
    const onPress = (event: MouseEvent) => {
      if (picker.current && !picker.current.contains(event.target as Node)) setOpen(false);
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') setOpen(false);
    };
    document.addEventListener('mousedown', onPress);
    document.addEventListener('keydown', onKey);
    return () => {
      document.removeEventListener('mousedown', onPress);
      document.removeEventListener('keydown', onKey);
    };
  }, [open]);

  const description = (model: CloudModelInfo) => (language === 'spanish' ? model.descEs : model.descEn);
  const badge = (model: CloudModelInfo) => (model.pricing.kind === 'free' ? texts.cloudModelFree : model.pricing.tier);

  const choose = (model: CloudModelInfo) => {
    onChoose(storedValueForRow(model.id, defaultId));
    setOpen(false);
  };

  const chooseCustom = () => {
    setCustom(true);
    setOpen(false);
  };

  const backToList = () => {
    draftNow.current = '';
    setDraft('');
    setCustom(false);
    onChoose('');
  };

  const type = (value: string) => {
    draftNow.current = value;
    setDraft(value);
    onType(value);
  };

  if (custom) {
    return (
      <div data-model-picker="custom">
        <input
          data-custom-model=""
          type="text"
          value={draft}
          spellCheck={false}
          autoComplete="off"
          placeholder={texts.cloudModelPlaceholder(defaultId)}
          onChange={(event) => type(event.target.value)}
          style={{ ...FIELD_STYLE, maxWidth: 480 }}
        />
        <button type="button" data-back-to-list="" onClick={backToList} style={{ ...LINK_STYLE, marginTop: 8, fontSize: 12.5 }}>
          ← {texts.cloudModelBackToList}
        </button>
      </div>
    );
  }

  const storedModel = listedModel(provider, stored);
  const defaultModel = listedModel(provider, defaultId);
  const marked = markedRowId(stored, defaultId);
  let closed: ReactNode;
  if (storedModel) closed = <ModelLines name={storedModel.name} sub={description(storedModel)} badge={badge(storedModel)} />;
  else if (defaultModel) closed = <ModelLines name={defaultModel.name} sub={texts.cloudModelRecommended} badge={badge(defaultModel)} />;
  else closed = <span style={{ color: themeVars.textMuted, fontSize: 13 }}>{texts.cloudModelPlaceholder(defaultId)}</span>;

  return (
    <div ref={picker} data-model-picker="list" style={{ position: 'relative', maxWidth: 480 }}>
      <button
        type="button"
        data-model-box=""
        aria-expanded={open}
        onClick={() => setOpen((shown) => !shown)}
        style={{
          ...FIELD_STYLE,
          display: 'flex',
          alignItems: 'center',
          gap: 10,
          textAlign: 'left',
          cursor: 'pointer',
        }}
      >
        <span style={{ flex: 1, minWidth: 0 }}>{closed}</span>
        <Icon name="chevronDown" size={15} style={{ color: themeVars.textMuted, transform: open ? 'rotate(180deg)' : 'none' }} />
      </button>
      {open && (
        <div
          role="listbox"
          data-model-list=""
          style={{
            position: 'absolute',
            top: 'calc(100% + 6px)',
            left: 0,
            right: 0,
            zIndex: 20,
            background: themeVars.raised,
            border: `1px solid ${themeVars.border}`,
            borderRadius: 12,
            boxShadow: themeVars.shadow,
            padding: 6,
          }}
        >
          {CLOUD_MODELS[provider].map((model) => {
            const selected = model.id === marked;
            const perDollar =
              model.pricing.kind === 'paid' && model.tokenValue === undefined ? texts.cloudModelPerDollar(model.pricing.perDollar) : null;
            return (
              <button
                key={model.id}
                type="button"
                role="option"
                aria-selected={selected}
                data-model-row={model.id}
                onClick={() => choose(model)}
                style={ROW_STYLE}
              >
                <Radio on={selected} />
                <span style={{ flex: 1, minWidth: 0 }}>
                  <ModelLines name={model.name} sub={description(model)} third={perDollar} badge={badge(model)} />
                </span>
              </button>
            );
          })}
          <div style={{ borderTop: `1px solid ${themeVars.border}`, margin: '6px 4px' }} />
          <button type="button" role="option" aria-selected={false} data-model-row="custom" onClick={chooseCustom} style={ROW_STYLE}>
            <Radio on={false} />
            <span style={{ flex: 1, minWidth: 0 }}>
              <ModelLines name={texts.cloudModelCustomLabel} sub={texts.cloudModelCustomDesc} />
            </span>
          </button>
        </div>
      )}
    </div>
  );
}

const FIELD_STYLE: CSSProperties = {
  boxSizing: 'border-box',
  width: '100%',
  padding: '9px 12px',
  borderRadius: 10,
  border: `1px solid ${themeVars.borderStrong}`,
  background: themeVars.raised,
  color: themeVars.textBody,
  fontFamily: 'inherit',
  fontSize: 13.5,
};

const ROW_STYLE: CSSProperties = {
  display: 'flex',
  alignItems: 'flex-start',
  gap: 10,
  width: '100%',
  padding: '8px 10px',
  border: 'none',
  borderRadius: 8,
  background: 'transparent',
  color: themeVars.textBody,
  fontFamily: 'inherit',
  textAlign: 'left',
  cursor: 'pointer',
};

function Radio({ on }: { on: boolean }) {
  return (
    <span
      aria-hidden="true"
      style={{
        flexShrink: 0,
        marginTop: 2,
        width: 14,
        height: 14,
        borderRadius: '50%',
        boxSizing: 'border-box',
        border: on ? `4px solid ${themeVars.accent}` : `1.5px solid ${themeVars.borderStrong}`,
      }}
    />
  );
}

function ModelLines({ name, sub, third, badge }: { name: string; sub: string; third?: string | null; badge?: string }) {
  return (
    <span style={{ display: 'flex', alignItems: 'flex-start', gap: 8 }}>
      <span style={{ flex: 1, minWidth: 0 }}>
        <span data-model-name="" style={{ display: 'block', fontSize: 13.5, fontWeight: 600, color: themeVars.textStrong }}>
          {name}
        </span>
        <span data-model-sub="" style={{ display: 'block', fontSize: 12, color: themeVars.textMuted }}>
          {sub}
        </span>
        {third && <span style={{ display: 'block', fontSize: 11.5, color: themeVars.textFaint }}>{third}</span>}
      </span>
      {badge && (
        <span
          data-model-badge=""
          style={{
            flexShrink: 0,
            padding: '2px 7px',
            borderRadius: 6,
            fontSize: 11,
            fontWeight: 700,
            background: themeVars.accentSoft,
            color: themeVars.ctaText,
          }}
        >
          {badge}
        </span>
      )}
    </span>
  );
}
