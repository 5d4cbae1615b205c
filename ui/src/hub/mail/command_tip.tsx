// The page's command tip: the Voice/Typed switch and one card per mail or WhatsApp command.
import { useMemo, useState, type KeyboardEvent, type MouseEvent } from 'react';

import { Icon } from '../../design/icons';
import { tokenFonts } from '../../design/tokens';
import { localizeForPlatform } from '../../texts/key_names';
import { useLanguage, usePlatform, useTexts } from '../../texts/providers';
import { Card } from '../components/card';
import { useRememberedCollapse } from '../components/collapsible_tip';
import { CommandTipFrame } from '../components/command_tip_frame';
import type { CommandMode } from '../components/local_memory';
import { QuotedText } from '../components/quoted_text';
import { themeVars } from '../theme';
import { CHANNEL_COLORS } from './contact_rules';
import { MAIL_COMMAND_CARDS, mailCardStorageKey, type MailCommandCard } from './mail_command_cards';

const EMAIL_TILE_BACKGROUND = 'rgba(61,157,242,0.16)';

export function MailCommandTip({ onOpenCommands }: { onOpenCommands: () => void }) {
  const language = useLanguage();
  const platform = usePlatform();
  const cards = useMemo(() => localizeForPlatform(MAIL_COMMAND_CARDS[language], platform), [language, platform]);
  // Typed, only the commands that can be typed are shown.
  const shownIn = (mode: CommandMode) => (mode === 'voice' ? cards : cards.filter((card) => card.typedTry !== undefined));

  return (
    <CommandTipFrame storageKey="mail-voice-tip" onOpenCommands={onOpenCommands}>
      {(mode) => (
        <div style={{ display: 'grid', gridTemplateColumns: 'repeat(auto-fit, minmax(260px, 1fr))', gap: 10 }}>
          {shownIn(mode).map((card) => (
            // Keyed by the command, so each card reads its own remembered state when the language changes.
            <MailCommandCardView key={mailCardStorageKey(card)} card={card} mode={mode} />
          ))}
        </div>
      )}
    </CommandTipFrame>
  );
}

function MailCommandCardView({ card, mode }: { card: MailCommandCard; mode: CommandMode }) {
  const texts = useTexts().mail;
  const [collapsed, toggle] = useRememberedCollapse(mailCardStorageKey(card));
  const [infoShown, setInfoShown] = useState(false);
  const expanded = !collapsed;
  const whatsapp = card.channel === 'whatsapp';
  const typed = mode === 'typed';

  // The info button lives inside the card's own button: its click and keys stay with it.
  const toggleInfo = (event: MouseEvent) => {
    event.stopPropagation();
    setInfoShown((shown) => !shown);
  };
  const keepKeys = (event: KeyboardEvent) => event.stopPropagation();

  const purpose = typed ? (card.typedPurpose ?? card.purpose) : card.purpose;
  const example = typed ? card.typedTry : card.youSay;
  const note = typed ? card.typedNote : card.resultNote;

  return (
    <div data-mail-card={card.command} data-expanded={expanded} style={{ gridColumn: expanded ? '1 / -1' : 'auto', minWidth: 0 }}>
      <Card padding={14} onClick={toggle} style={{ height: '100%' }}>
        <div style={{ display: 'flex', gap: 12, alignItems: 'flex-start' }}>
          <div
            aria-hidden="true"
            style={{
              width: 34,
              height: 34,
              borderRadius: 9,
              flexShrink: 0,
              display: 'flex',
              alignItems: 'center',
              justifyContent: 'center',
              background: whatsapp ? themeVars.successSoft : EMAIL_TILE_BACKGROUND,
              color: whatsapp ? themeVars.successDeep : CHANNEL_COLORS.email,
            }}
          >
            <Icon name={whatsapp ? 'whatsapp' : 'mail'} size={17} />
          </div>
          <div style={{ flex: 1, minWidth: 0 }}>
            <div style={{ display: 'flex', alignItems: 'center', gap: 6 }}>
              <span style={{ fontFamily: tokenFonts.mono, fontSize: 13, fontWeight: 700, color: themeVars.textStrong, overflowWrap: 'anywhere' }}>
                “{card.command}”
              </span>
              {expanded && (
                <button
                  type="button"
                  data-mail-card-info=""
                  title={infoShown ? texts.hideInfo : texts.moreInfo}
                  aria-label={infoShown ? texts.hideInfo : texts.moreInfo}
                  aria-pressed={infoShown}
                  onClick={toggleInfo}
                  onKeyDown={keepKeys}
                  style={{
                    display: 'inline-flex',
                    border: 'none',
                    background: 'transparent',
                    padding: 2,
                    color: infoShown ? themeVars.tipDeep : themeVars.textMuted,
                    cursor: 'pointer',
                  }}
                >
                  <Icon name="info" size={14} />
                </button>
              )}
              <span style={{ flex: 1 }} />
              <span title={expanded ? texts.collapse : texts.expand} style={{ display: 'inline-flex', color: themeVars.textMuted }}>
                <Icon name={expanded ? 'chevronUp' : 'chevronDown'} size={15} />
              </span>
            </div>
            {expanded && infoShown && (
              <div
                data-mail-card-group=""
                style={{ marginTop: 8, padding: '6px 10px', borderRadius: 8, background: themeVars.tipSoft, color: themeVars.tipDeep, fontSize: 12 }}
              >
                {card.groupLabel}
              </div>
            )}
            <div style={{ marginTop: 4, fontSize: 13, color: themeVars.textMuted }}>{purpose}</div>
            {expanded && example !== undefined && (
              <div style={{ marginTop: 10, padding: '10px 12px', borderRadius: 10, background: themeVars.raised }}>
                <div
                  style={{
                    display: 'flex',
                    alignItems: 'center',
                    gap: 6,
                    fontSize: 10.5,
                    fontWeight: 700,
                    letterSpacing: 0.4,
                    textTransform: 'uppercase',
                    color: themeVars.textFaint,
                  }}
                >
                  <Icon name="mic" size={12} />
                  {typed ? texts.tryLabel : texts.youSay}
                </div>
                <div style={{ marginTop: 4, fontStyle: 'italic', color: themeVars.textBody }}>
                  <QuotedText text={example} />
                </div>
                {note !== undefined && (
                  <div style={{ marginTop: 6, fontSize: 12.5, color: themeVars.textMuted }}>→ {note}</div>
                )}
              </div>
            )}
          </div>
        </div>
      </Card>
    </div>
  );
}
