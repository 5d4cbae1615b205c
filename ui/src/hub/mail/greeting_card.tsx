// The greeting, sign-off and signature of every drafted e-mail: three settings fields, each saved
// trimmed when it loses the focus, and only when it changed.
import { useState, type KeyboardEvent } from 'react';

import type { Settings } from '../../bridge/types';
import { Icon } from '../../design/icons';
import { commitTrimmedText } from '../../shared/settings_choices';
import { useTexts } from '../../texts/providers';
import { Card } from '../components/card';
import { EditorField, editorInputStyle } from '../components/list_editor';
import { rememberTipCollapsed } from '../components/local_memory';
import { themeVars } from '../theme';

const STORAGE_KEY = 'mail-signature-settings';

type GreetingField = 'email_greeting' | 'email_sign_off' | 'email_signature';

export interface GreetingCardProps {
  settings: Settings;
  onChange: (settings: Settings) => void;
}

export function GreetingCard({ settings, onChange }: GreetingCardProps) {
  const texts = useTexts().mail;
  // Collapsed is this card's default, and the memory keeps only the collapsed state: it always opens
  // collapsed.
  const [collapsed, setCollapsed] = useState(true);
  // Filled when the page is shown; a change of the settings from elsewhere waits for the next showing.
  const [drafts, setDrafts] = useState<Record<GreetingField, string>>(() => ({
    email_greeting: settings.email_greeting,
    email_sign_off: settings.email_sign_off,
    email_signature: settings.email_signature,
  }));

  const setCollapsedRemembered = (next: boolean) => {
    setCollapsed(next);
    rememberTipCollapsed(STORAGE_KEY, next);
  };

  const commit = (field: GreetingField) => {
    const { text, changed } = commitTrimmedText(drafts[field], settings[field]);
    setDrafts((current) => ({ ...current, [field]: text }));
    if (changed) onChange({ ...settings, [field]: text });
  };

  const edit = (field: GreetingField) => ({
    value: drafts[field],
    onChange: (event: { target: { value: string } }) => {
      const value = event.target.value;
      setDrafts((current) => ({ ...current, [field]: value }));
    },
    onBlur: () => commit(field),
  });

  // Enter leaves the one-line fields, which saves them.
  const leaveOnEnter = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key !== 'Enter' || event.nativeEvent.isComposing) return;
    event.preventDefault();
    event.currentTarget.blur();
  };

  if (collapsed) {
    return (
      <div data-greeting-card="collapsed">
        <Card padding="10px 16px" onClick={() => setCollapsedRemembered(false)} style={{ boxShadow: 'none', borderRadius: 12 }}>
          <div style={{ display: 'flex', alignItems: 'center', gap: 8, fontSize: 13.5, fontWeight: 600, color: themeVars.textStrong }}>
            <span style={{ flex: 1 }}>{texts.signatureTitle}</span>
            <Icon name="chevronDown" size={15} style={{ color: themeVars.textMuted }} />
          </div>
        </Card>
      </div>
    );
  }

  const onTitleKey = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      setCollapsedRemembered(true);
    }
  };

  return (
    <div data-greeting-card="expanded">
      <Card padding={16}>
        <div
          role="button"
          tabIndex={0}
          title={texts.collapse}
          onClick={() => setCollapsedRemembered(true)}
          onKeyDown={onTitleKey}
          style={{ display: 'flex', alignItems: 'center', gap: 8, cursor: 'pointer', fontSize: 13.5, fontWeight: 600, color: themeVars.textStrong }}
        >
          <span style={{ flex: 1 }}>{texts.signatureTitle}</span>
          <Icon name="chevronUp" size={15} style={{ color: themeVars.textMuted }} />
        </div>
        <div style={{ marginTop: 4, fontSize: 12.5, color: themeVars.textMuted }}>{texts.signatureSub}</div>
        <div style={{ display: 'grid', gridTemplateColumns: 'repeat(auto-fit, minmax(200px, 1fr))', gap: 14, marginTop: 14 }}>
          <EditorField label={texts.greetingLabel}>
            <input
              data-field="greeting"
              placeholder={texts.greetingPlaceholder}
              onKeyDown={leaveOnEnter}
              style={editorInputStyle}
              {...edit('email_greeting')}
            />
          </EditorField>
          <EditorField label={texts.signOffLabel}>
            <input
              data-field="sign-off"
              placeholder={texts.signOffPlaceholder}
              onKeyDown={leaveOnEnter}
              style={editorInputStyle}
              {...edit('email_sign_off')}
            />
          </EditorField>
        </div>
        <div style={{ marginTop: 14 }}>
          <EditorField label={texts.signatureLabel} hint={texts.signatureHint}>
            <textarea
              data-field="signature"
              rows={2}
              placeholder={texts.signaturePlaceholder}
              style={{ ...editorInputStyle, resize: 'vertical', lineHeight: 1.45 }}
              {...edit('email_signature')}
            />
          </EditorField>
        </div>
      </Card>
    </div>
  );
}
