import type { TemplateEntry } from '../../bridge/types';
import { Icon } from '../../design/icons';
import { tokenFonts } from '../../design/tokens';
import { useTexts } from '../../texts/providers';
import { HubButton } from '../components/hub_button';
import { themeVars } from '../theme';
import { DeleteBox, useCardAttention } from './card_parts';
import { NameEditor } from './name_editor';

// Chips shown on a card; the rest are counted in one more chip.
export const SHOWN_CHIPS = 6;

export interface TemplateCardProps {
  template: TemplateEntry;
  onGenerate: () => void;
  onRename: (name: string) => void;
  onRemove: () => void;
}

const CHIP = {
  padding: '3px 8px',
  borderRadius: 7,
  fontSize: 11.5,
  fontFamily: tokenFonts.mono,
  maxWidth: '100%',
  overflow: 'hidden',
  textOverflow: 'ellipsis',
  whiteSpace: 'nowrap',
} as const;

export function TemplateCard({ template, onGenerate, onRename, onRemove }: TemplateCardProps) {
  const texts = useTexts().templates;
  const attention = useCardAttention();
  const variables = template.variables;
  const hidden = variables.length - SHOWN_CHIPS;

  return (
    <div
      data-template-card={template.id}
      {...attention.handlers}
      style={{
        position: 'relative',
        display: 'flex',
        flexDirection: 'column',
        gap: 12,
        padding: 16,
        borderRadius: 16,
        background: themeVars.cardBgSubtle,
        boxShadow: themeVars.shadowSoft,
        minWidth: 0,
      }}
    >
      {attention.shown && <DeleteBox label={texts.remove} confirmLabel={texts.deleteForGood} onConfirm={onRemove} />}
      <div style={{ display: 'flex', alignItems: 'center', gap: 12, minWidth: 0 }}>
        <span
          style={{
            width: 40,
            height: 40,
            flexShrink: 0,
            borderRadius: 10,
            display: 'flex',
            alignItems: 'center',
            justifyContent: 'center',
            background: themeVars.accentSoft,
            color: themeVars.ctaText,
          }}
        >
          <Icon name="file" size={19} />
        </span>
        <div style={{ minWidth: 0, flex: 1 }}>
          <NameEditor name={template.name} title={texts.rename} placeholder={texts.namePlaceholder} onRename={onRename} />
          <div
            data-original-name=""
            style={{ fontSize: 12, color: themeVars.textMuted, overflow: 'hidden', textOverflow: 'ellipsis', whiteSpace: 'nowrap' }}
          >
            {template.original_file_name}
          </div>
        </div>
      </div>
      <div
        data-chips=""
        style={{ height: 76, overflow: 'hidden', display: 'flex', flexWrap: 'wrap', alignContent: 'flex-start', gap: 6 }}
      >
        {variables.length === 0 ? (
          <span style={{ fontStyle: 'italic', fontSize: 12.5, color: themeVars.textMuted }}>{texts.noVariablesFound}</span>
        ) : (
          <>
            {variables.slice(0, SHOWN_CHIPS).map((name, index) => (
              <span key={index} data-chip="" style={{ ...CHIP, background: themeVars.track, color: themeVars.textBody }}>
                {name}
              </span>
            ))}
            {hidden > 0 && (
              <span
                data-chip-more=""
                style={{ ...CHIP, fontFamily: 'inherit', border: `1px dashed ${themeVars.borderStrong}`, color: themeVars.textMuted }}
              >
                {texts.moreFields(hidden)}
              </span>
            )}
          </>
        )}
      </div>
      <div style={{ display: 'flex', alignItems: 'center', gap: 10 }}>
        <span data-fields-count="" style={{ flex: 1, fontSize: 12.5, color: themeVars.textMuted }}>
          {texts.fieldsCount(variables.length)}
        </span>
        <HubButton variant="soft" size="sm" onClick={onGenerate}>
          {texts.generate}
        </HubButton>
      </div>
    </div>
  );
}
