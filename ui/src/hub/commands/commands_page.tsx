// The Commands page: the searchable reference of every voice command. It calls no command itself; the
// catalogue follows the interface language and the platform.
import { useMemo, useState, type CSSProperties } from 'react';

import { Icon } from '../../design/icons';
import { useLanguage, usePlatform } from '../../texts/providers';
import { Card } from '../components/card';
import { useRememberedCollapse } from '../components/collapsible_tip';
import { PageHeader } from '../components/page_header';
import { themeVars } from '../theme';
import { prepareCatalogue, type HowItWorksStep } from './catalogue';
import { CollapseBody, CollapseHeader, headerTitleStyle } from './collapse';
import { COMMANDS_PAGE_TEXTS, type CommandsPageTexts } from './page_texts';
import { filterCatalogue, searchKey, showsCloudCard } from './search';
import { cardBodyStyle, IconTile, SectionView } from './section_view';

const STEP_COLOR = '#4FA9E8';

export function CommandsPage({ onOpenCloud }: { onOpenCloud: () => void }) {
  const language = useLanguage();
  const platform = usePlatform();
  const texts = COMMANDS_PAGE_TEXTS[language];
  const catalogue = useMemo(() => prepareCatalogue(language, platform), [language, platform]);
  const [query, setQuery] = useState('');
  const [typedFilter, setTypedFilter] = useState(false);

  const key = searchKey(query);
  const filtering = key !== '' || typedFilter;
  const sections = useMemo(() => filterCatalogue(catalogue.sections, query, typedFilter), [catalogue, query, typedFilter]);

  return (
    <div style={{ maxWidth: 1100, margin: '0 auto' }}>
      <PageHeader title={texts.title} sub={texts.subtitle} />
      <SearchRow
        texts={texts}
        query={query}
        onQuery={setQuery}
        typedFilter={typedFilter}
        onToggleTyped={() => setTypedFilter(!typedFilter)}
      />
      {!filtering && <HowItWorks title={texts.howItWorks} steps={catalogue.steps} />}
      {sections.map((section) => (
        <SectionView key={section.id} section={section} texts={texts} searchKey={key} filtering={filtering} />
      ))}
      {sections.length === 0 && (
        <EmptyState
          texts={texts}
          query={query}
          onClear={() => {
            setQuery('');
            setTypedFilter(false);
          }}
        />
      )}
      {showsCloudCard(query) && (
        <Card onClick={onOpenCloud} padding="16px 18px" style={{ marginTop: 20 }}>
          <div data-cloud-card style={{ display: 'flex', alignItems: 'center', gap: 12 }}>
            <Icon name="cloud" size={18} style={{ color: themeVars.accentDeep }} />
            <span style={{ flex: 1, fontSize: 13.5, color: themeVars.textBody }}>{texts.cloudCard}</span>
            <Icon name="chevronDown" size={16} style={{ color: themeVars.textFaint, transform: 'rotate(-90deg)' }} />
          </div>
        </Card>
      )}
    </div>
  );
}

interface SearchRowProps {
  texts: CommandsPageTexts;
  query: string;
  onQuery: (query: string) => void;
  typedFilter: boolean;
  onToggleTyped: () => void;
}

function SearchRow({ texts, query, onQuery, typedFilter, onToggleTyped }: SearchRowProps) {
  const filterLook: CSSProperties = typedFilter
    ? { background: themeVars.accentDeep, color: themeVars.onAccent, border: `1px solid ${themeVars.accentDeep}` }
    : { background: themeVars.raised, color: themeVars.textMuted, border: `1px solid ${themeVars.border}` };
  return (
    <div style={{ display: 'flex', gap: 10, marginBottom: 20 }}>
      <label
        style={{
          flex: 1,
          minWidth: 0,
          display: 'flex',
          alignItems: 'center',
          gap: 8,
          height: 38,
          padding: '0 10px 0 12px',
          borderRadius: 10,
          background: themeVars.raised,
          border: `1px solid ${themeVars.border}`,
          color: themeVars.textFaint,
        }}
      >
        <Icon name="search" size={15} />
        <input
          type="text"
          value={query}
          placeholder={texts.searchPlaceholder}
          onChange={(event) => onQuery(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === 'Escape') onQuery('');
          }}
          spellCheck={false}
          style={{
            flex: 1,
            minWidth: 0,
            border: 'none',
            outline: 'none',
            background: 'transparent',
            fontFamily: 'inherit',
            fontSize: 13.5,
            color: themeVars.textBody,
          }}
        />
        {query !== '' && (
          <button
            type="button"
            onClick={() => onQuery('')}
            title={texts.clearSearch}
            aria-label={texts.clearSearch}
            style={{
              display: 'flex',
              padding: 3,
              border: 'none',
              borderRadius: 6,
              background: 'transparent',
              color: themeVars.textFaint,
              cursor: 'pointer',
            }}
          >
            <Icon name="close" size={14} />
          </button>
        )}
      </label>
      <button
        type="button"
        onClick={onToggleTyped}
        title={texts.typedFilter}
        aria-pressed={typedFilter}
        style={{
          display: 'flex',
          alignItems: 'center',
          gap: 7,
          height: 38,
          padding: '0 14px',
          borderRadius: 10,
          fontFamily: 'inherit',
          fontSize: 13,
          fontWeight: 600,
          whiteSpace: 'nowrap',
          cursor: 'pointer',
          transition: 'background 120ms, color 120ms',
          ...filterLook,
        }}
      >
        <Icon name="keyboard" size={15} />
        {texts.typedFilter}
      </button>
    </div>
  );
}

function HowItWorks({ title, steps }: { title: string; steps: readonly HowItWorksStep[] }) {
  const [collapsed, toggle] = useRememberedCollapse('commands-how-it-works');
  return (
    <div data-how-it-works style={{ marginBottom: 22 }}>
      <CollapseHeader open={!collapsed} onToggle={toggle}>
        <span style={headerTitleStyle}>{title}</span>
      </CollapseHeader>
      <CollapseBody open={!collapsed}>
        <div style={cardBodyStyle}>
          {steps.map((step, index) => (
            <div
              key={index}
              style={{
                display: 'flex',
                gap: 12,
                padding: '14px 16px',
                borderTop: index > 0 ? `1px solid ${themeVars.border}` : undefined,
              }}
            >
              <IconTile icon={step.icon} color={STEP_COLOR} />
              <div style={{ flex: 1, minWidth: 0, lineHeight: 1.45 }}>
                <div style={{ fontSize: 13.5, fontWeight: 700, color: themeVars.textStrong }}>{step.title}</div>
                <div style={{ fontSize: 13, color: themeVars.textMuted, marginTop: 2 }}>{step.detail}</div>
                {step.note !== undefined && (
                  <div style={{ fontSize: 12, color: themeVars.textFaint, marginTop: 6 }}>{step.note}</div>
                )}
              </div>
            </div>
          ))}
        </div>
      </CollapseBody>
    </div>
  );
}

function EmptyState({ texts, query, onClear }: { texts: CommandsPageTexts; query: string; onClear: () => void }) {
  return (
    <div
      data-empty
      style={{
        display: 'flex',
        flexDirection: 'column',
        alignItems: 'center',
        gap: 10,
        padding: '36px 0 16px',
        textAlign: 'center',
        color: themeVars.textMuted,
      }}
    >
      <Icon name="search" size={22} style={{ color: themeVars.textFaint }} />
      <div style={{ fontSize: 14, overflowWrap: 'anywhere' }}>
        {searchKey(query) === '' ? texts.noMatches : texts.noResultsFor(query)}
      </div>
      <button
        type="button"
        onClick={onClear}
        style={{
          border: 'none',
          background: 'transparent',
          padding: 2,
          fontFamily: 'inherit',
          fontSize: 13,
          fontWeight: 600,
          color: themeVars.ctaText,
          cursor: 'pointer',
        }}
      >
        {texts.clearSearch}
      </button>
    </div>
  );
}
