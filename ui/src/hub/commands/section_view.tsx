import { useState, type CSSProperties, type ReactNode } from 'react';

import { Icon, type IconName } from '../../design/icons';
import { tokenFonts } from '../../design/tokens';
import { useRememberedCollapse } from '../components/collapsible_tip';
import { themeVars } from '../theme';
import { type CatalogueEntry, type CatalogueSection, sectionColor } from './catalogue';
import { CollapseBody, CollapseHeader, headerTitleStyle } from './collapse';
import type { CommandsPageTexts } from './page_texts';
import { displayTrigger, highlight } from './search';

export const cardBodyStyle: CSSProperties = {
  background: themeVars.cardBgSubtle,
  boxShadow: themeVars.shadowSoft,
  borderRadius: 14,
  // Keeps a hovered first or last row inside the rounded corners.
  overflow: 'hidden',
};

const divider = `1px solid ${themeVars.border}`;

const smallLabelStyle: CSSProperties = {
  fontSize: 10.5,
  fontWeight: 700,
  textTransform: 'uppercase',
  letterSpacing: 0.4,
};

// The coloured square that carries a command's or a step's icon.
export function IconTile({ icon, color }: { icon: IconName; color: string }) {
  return (
    <div
      style={{
        width: 32,
        height: 32,
        flexShrink: 0,
        borderRadius: 8,
        background: color,
        color: '#FFFFFF',
        display: 'flex',
        alignItems: 'center',
        justifyContent: 'center',
      }}
    >
      <Icon name={icon} size={16} />
    </div>
  );
}

// The text with the first place the search key occurs marked.
function Highlighted({ text, searchKey }: { text: string; searchKey: string }) {
  const { before, marked, after } = highlight(text, searchKey);
  if (marked === '') return <>{text}</>;
  return (
    <>
      {before}
      <mark style={{ background: themeVars.accentSoft, color: 'inherit', borderRadius: 3 }}>{marked}</mark>
      {after}
    </>
  );
}

export interface SectionViewProps {
  section: CatalogueSection;
  texts: CommandsPageTexts;
  searchKey: string;
  // While the search or the typed filter narrows the catalogue every section is open and its header
  // does not toggle; the remembered flag is left as it was.
  filtering: boolean;
}

export function SectionView({ section, texts, searchKey, filtering }: SectionViewProps) {
  const [collapsed, toggle] = useRememberedCollapse(`commands-section-${section.id}`);
  const open = filtering || !collapsed;
  const color = sectionColor(section.id);
  return (
    <section data-section={section.id} style={{ marginBottom: 22 }}>
      <CollapseHeader open={open} onToggle={filtering ? undefined : toggle}>
        <span style={headerTitleStyle}>{section.title}</span>
        <span
          data-count
          style={{
            fontSize: 11,
            fontWeight: 600,
            color: themeVars.textFaint,
            background: themeVars.cardBgSubtle,
            borderRadius: 8,
            padding: '1px 7px',
          }}
        >
          {section.commands.length}
        </span>
      </CollapseHeader>
      {section.description !== undefined && (
        <div style={{ fontSize: 13, color: themeVars.textMuted, whiteSpace: 'pre-line', margin: '0 2px 10px', lineHeight: 1.45 }}>
          {section.description}
        </div>
      )}
      <CollapseBody open={open}>
        <div style={cardBodyStyle}>{sectionRows(section.commands, color, texts, searchKey)}</div>
      </CollapseBody>
    </section>
  );
}

// The rows of a section's card with a heading wherever the group label changes. Every item but the
// first has a line above it, except a row right under its group heading.
function sectionRows(commands: readonly CatalogueEntry[], color: string, texts: CommandsPageTexts, searchKey: string): ReactNode[] {
  const items: ReactNode[] = [];
  let previousLabel: string | undefined;
  let previousWasHeading = false;
  commands.forEach((entry, index) => {
    if (entry.groupLabel !== undefined && entry.groupLabel !== previousLabel) {
      items.push(
        <div
          key={`group-${index}`}
          data-group-heading
          style={{ ...smallLabelStyle, color, padding: '12px 16px 2px', borderTop: items.length > 0 ? divider : undefined }}
        >
          {entry.groupLabel}
        </div>,
      );
      previousWasHeading = true;
    }
    items.push(
      <CommandRow
        key={index}
        entry={entry}
        color={color}
        texts={texts}
        searchKey={searchKey}
        lineAbove={items.length > 0 && !previousWasHeading}
      />,
    );
    previousLabel = entry.groupLabel;
    previousWasHeading = false;
  });
  return items;
}

interface CommandRowProps {
  entry: CatalogueEntry;
  color: string;
  texts: CommandsPageTexts;
  searchKey: string;
  lineAbove: boolean;
}

function CommandRow({ entry, color, texts, searchKey, lineAbove }: CommandRowProps) {
  const [hovered, setHovered] = useState(false);
  const hasDetails =
    entry.usageNote !== undefined ||
    entry.example !== undefined ||
    entry.options !== undefined ||
    entry.note !== undefined ||
    entry.typedNote !== undefined;
  return (
    <div
      data-command={entry.trigger}
      onMouseEnter={() => setHovered(true)}
      onMouseLeave={() => setHovered(false)}
      style={{
        display: 'flex',
        gap: 12,
        padding: '14px 16px',
        borderTop: lineAbove ? divider : undefined,
        background: hovered ? themeVars.hover : 'transparent',
        transition: 'background 120ms',
      }}
    >
      <IconTile icon={entry.icon} color={color} />
      <div style={{ flex: 1, minWidth: 0 }}>
        <div style={{ display: 'flex', flexWrap: 'wrap', alignItems: 'center', gap: 8 }}>
          <span
            data-trigger
            style={{ fontFamily: tokenFonts.mono, fontSize: 13, fontWeight: 700, color: themeVars.textStrong, overflowWrap: 'anywhere' }}
          >
            “<Highlighted text={displayTrigger(entry)} searchKey={searchKey} />”
          </span>
          {entry.alsoTyped && (
            <Badge
              label={texts.alsoTyped}
              style={{
                background: themeVars.accentSoft,
                border: `1px solid ${themeVars.accentSoftBorder}`,
                color: themeVars.accentBright,
              }}
            />
          )}
          {entry.typedOnly && (
            <Badge
              label={texts.typedOnly}
              style={{ background: themeVars.accentDeep, border: `1px solid ${themeVars.accentDeep}`, color: themeVars.onAccent }}
            />
          )}
        </div>
        <div style={{ fontSize: 13, color: themeVars.textMuted, marginTop: 3, marginBottom: hasDetails ? 8 : 0, lineHeight: 1.45 }}>
          <Highlighted text={entry.purpose} searchKey={searchKey} />
        </div>
        {hasDetails && <CommandDetails entry={entry} color={color} texts={texts} />}
      </div>
    </div>
  );
}

function Badge({ label, style }: { label: string; style: CSSProperties }) {
  return (
    <span
      data-badge
      style={{
        display: 'inline-flex',
        alignItems: 'center',
        gap: 4,
        padding: '2px 7px',
        borderRadius: 6,
        fontSize: 10,
        fontWeight: 600,
        whiteSpace: 'nowrap',
        ...style,
      }}
    >
      <Icon name="keyboard" size={11} />
      {label}
    </span>
  );
}

const raisedBoxStyle: CSSProperties = {
  display: 'flex',
  alignItems: 'flex-start',
  gap: 8,
  marginTop: 4,
  padding: '8px 10px',
  borderRadius: 8,
  background: themeVars.raised,
  fontSize: 12.5,
  color: themeVars.textBody,
  lineHeight: 1.45,
};

function CommandDetails({ entry, color, texts }: { entry: CatalogueEntry; color: string; texts: CommandsPageTexts }) {
  return (
    <div style={{ display: 'flex', flexDirection: 'column', gap: 8 }}>
      {entry.usageNote !== undefined && (
        <div style={{ fontSize: 12, fontWeight: 600, color, lineHeight: 1.45 }}>{entry.usageNote}</div>
      )}
      {entry.example !== undefined && (
        <div data-example>
          <div style={{ ...smallLabelStyle, color: themeVars.textFaint }}>{texts.example}</div>
          <div style={raisedBoxStyle}>
            <Icon name="mic" size={13} style={{ color: themeVars.textFaint, marginTop: 2 }} />
            <span style={{ fontStyle: 'italic' }}>{entry.example}</span>
          </div>
        </div>
      )}
      {entry.options !== undefined && (
        <div data-options>
          <div style={{ ...smallLabelStyle, color: themeVars.textFaint }}>{texts.options}</div>
          <div style={raisedBoxStyle}>{entry.options.join(' · ')}</div>
        </div>
      )}
      {entry.note !== undefined && (
        <div style={{ fontSize: 12, color: themeVars.textFaint, whiteSpace: 'pre-line', lineHeight: 1.45 }}>{entry.note}</div>
      )}
      {entry.typedNote !== undefined && (
        <div data-typed-note style={{ display: 'flex', alignItems: 'flex-start', gap: 6, fontSize: 12, color: themeVars.textMuted, lineHeight: 1.45 }}>
          <Icon name="keyboard" size={13} style={{ color: themeVars.accentDeep, marginTop: 2 }} />
          <span>{entry.typedNote}</span>
        </div>
      )}
    </div>
  );
}
