import { useEffect, useState, type CSSProperties, type ReactNode } from 'react';

import { getMonthlyStats } from '../../bridge/commands';
import { emptyMonthStats } from '../../bridge/fallbacks';
import type { MonthlyStats, StatsSummary } from '../../bridge/types';
import { Icon, type IconName } from '../../design/icons';
import { formatDuration } from '../../shared/format_duration';
import { formatCompactCount, formatGroupedCount, newsArticlesFor } from '../../shared/format_counts';
import { useLanguage, useTexts } from '../../texts/providers';
import type { Texts } from '../../texts/texts';
import { Card } from '../components/card';
import { PageHeader } from '../components/page_header';
import { useStatsPoll } from '../components/stats_poll';
import { themeVars } from '../theme';
import { ActivityGrid, SevenDayBars } from './activity_charts';
import { FigureCard, FigureRow, SectionLabel } from './figure_card';
import {
  TYPING_WPM,
  isSameMonth,
  monthHeading,
  monthOf,
  nextMonth,
  previousMonth,
  speedRatio,
  type ShownMonth,
} from './insights_figures';

export const MONTHLY_POLL_MS = 4_000;

type InsightsTab = 'usage' | 'monthly';

export function InsightsPage() {
  const texts = useTexts().insights;
  const [tab, setTab] = useState<InsightsTab>('usage');
  const stats = useStatsPoll();
  const [shown, setShown] = useState<ShownMonth>(() => monthOf(new Date()));
  // The shown month's figures belong to the page, not to its tab: they are read when the month
  // changes and kept up to date while the usage tab is in front, so coming back shows them at once.
  const monthly = useMonthlyStats(shown);

  return (
    <div style={{ maxWidth: 1400 }}>
      <PageHeader title={texts.pageTitle} />
      <div role="tablist" style={{ display: 'flex', gap: 6, marginBottom: 18 }}>
        {(['usage', 'monthly'] as const).map((key) => (
          <button
            key={key}
            type="button"
            role="tab"
            data-tab={key}
            aria-selected={tab === key}
            onClick={() => setTab(key)}
            style={tabStyle(tab === key)}
          >
            {key === 'usage' ? texts.usageTab : texts.monthlyTab}
          </button>
        ))}
      </div>
      {tab === 'usage' ? <UsageTab stats={stats} /> : <MonthlyTab shown={shown} stats={monthly} onShow={setShown} />}
    </div>
  );
}

function tabStyle(selected: boolean): CSSProperties {
  return {
    border: 'none',
    borderRadius: 9,
    padding: '7px 14px',
    fontFamily: 'inherit',
    fontSize: 13.5,
    fontWeight: 600,
    cursor: 'pointer',
    background: selected ? themeVars.accentSoft : 'transparent',
    color: selected ? themeVars.accent : themeVars.textMuted,
  };
}

interface LibraryFigures {
  tasks: number;
  notes: number;
  referenceDocs: number;
  generatedDocs: number;
  recordings: number;
  snippets: number;
  emails: number;
  whatsapp: number;
  cloud: number;
}

// The library cards in order: title, foot, icon and whether the value is in the accent.
function libraryCards(texts: Texts['insights'], figures: LibraryFigures) {
  const cards: { key: string; label: string; foot: string; icon: IconName; accent: boolean; value: number }[] = [
    { key: 'tasks', label: texts.tasksCompletedCardTitle, foot: texts.tasksCompletedFoot, icon: 'tasks', accent: true, value: figures.tasks },
    { key: 'notes', label: texts.notesCreatedCardTitle, foot: texts.notesCreatedFoot, icon: 'notes', accent: false, value: figures.notes },
    { key: 'reference-docs', label: texts.referenceDocsOpenedCardTitle, foot: texts.referenceDocsOpenedFoot, icon: 'file', accent: true, value: figures.referenceDocs },
    { key: 'generated-docs', label: texts.documentsGeneratedCardTitle, foot: texts.documentsGeneratedFoot, icon: 'file', accent: false, value: figures.generatedDocs },
    { key: 'recordings', label: texts.recordingsMadeCardTitle, foot: texts.recordingsMadeFoot, icon: 'record', accent: false, value: figures.recordings },
    { key: 'snippets', label: texts.snippetsUsedCardTitle, foot: texts.snippetsUsedFoot, icon: 'snippets', accent: true, value: figures.snippets },
    { key: 'emails', label: texts.emailsCardTitle, foot: texts.emailsFoot, icon: 'mail', accent: false, value: figures.emails },
    { key: 'whatsapp', label: texts.whatsappCardTitle, foot: texts.whatsappFoot, icon: 'whatsapp', accent: true, value: figures.whatsapp },
  ];
  return (
    <>
      <SectionLabel>{texts.yourKoviLibrary}</SectionLabel>
      <FigureRow>
        {cards.map((card) => (
          <FigureCard
            key={card.key}
            figure={card.key}
            label={card.label}
            value={formatCompactCount(card.value)}
            accent={card.accent}
            foot={card.foot}
            icon={card.icon}
          />
        ))}
      </FigureRow>
      <FigureRow>
        <FigureCard
          figure="cloud"
          wide
          label={texts.cloudActionsCardTitle}
          value={formatCompactCount(figures.cloud)}
          foot={texts.cloudActionsFoot}
          icon="cloud"
        />
      </FigureRow>
    </>
  );
}

function UsageTab({ stats }: { stats: StatsSummary }) {
  const texts = useTexts().insights;
  const language = useLanguage();
  const [funFact, setFunFact] = useState(false);
  const ratio = speedRatio(stats.avg_wpm);
  const streakUnit = stats.day_streak === 1 ? texts.day : texts.days;

  const infoButton = (
    <button
      type="button"
      data-fun-fact-toggle=""
      title={texts.funFact}
      aria-label={funFact ? texts.hideFunFact : texts.showFunFact}
      aria-expanded={funFact}
      onClick={() => setFunFact((open) => !open)}
      style={{
        display: 'inline-flex',
        border: 'none',
        background: 'transparent',
        padding: 2,
        cursor: 'pointer',
        color: funFact ? themeVars.accent : themeVars.textMuted,
      }}
    >
      <Icon name="info" size={15} />
    </button>
  );

  return (
    <div style={{ display: 'flex', flexDirection: 'column', gap: 14 }}>
      <FigureRow>
        <FigureCard
          figure="time-saved"
          wide
          accent
          label={texts.timeSaved}
          value={formatDuration(stats.time_saved_secs, language)}
          foot={texts.timeSavedFoot}
        />
      </FigureRow>
      <FigureRow>
        <FigureCard
          figure="words"
          label={texts.totalWordsDictated}
          value={formatCompactCount(stats.total_words)}
          foot={texts.newsArticlesFoot(formatGroupedCount(newsArticlesFor(stats.total_words)))}
        />
        <FigureCard
          figure="cleanups"
          accent
          label={texts.totalCleanups}
          value={formatCompactCount(stats.total_sessions)}
          foot={texts.dictationsImproved}
        />
        <FigureCard
          figure="avg-time-saved"
          label={texts.avgTimeSavedCardTitle}
          value={formatDuration(stats.avg_time_saved_secs, language)}
          foot={texts.avgTimeSavedFoot}
        />
      </FigureRow>
      <FigureRow>
        <FigureCard
          figure="wpm"
          wide
          accent
          label={texts.wpmCardTitle}
          value={formatGroupedCount(stats.avg_wpm)}
          foot={texts.wpmFoot}
          aside={infoButton}
        >
          {funFact && (
            <div
              data-fun-fact=""
              style={{
                alignSelf: 'center',
                maxWidth: 560,
                background: themeVars.tipSoft,
                borderRadius: 10,
                padding: '9px 13px',
                fontSize: 13,
                textAlign: 'center',
                color: themeVars.textBody,
              }}
            >
              {ratio === null ? texts.funFactNoMultiple(TYPING_WPM) : texts.funFactMultiple(ratio, TYPING_WPM)}
            </div>
          )}
        </FigureCard>
      </FigureRow>
      {libraryCards(texts, {
        tasks: stats.lifetime_tasks_completed,
        notes: stats.lifetime_notes_created,
        referenceDocs: stats.lifetime_reference_docs_opened,
        generatedDocs: stats.lifetime_documents_generated,
        recordings: stats.lifetime_recordings_made,
        snippets: stats.lifetime_snippets_expanded,
        emails: stats.lifetime_emails_drafted + stats.lifetime_emails_sent,
        whatsapp: stats.lifetime_whatsapp_drafted + stats.lifetime_whatsapp_sent,
        cloud: stats.lifetime_cloud_actions,
      })}
      <div style={{ display: 'flex', flexWrap: 'wrap', gap: 14 }}>
        <div data-figure="seven-days" style={{ flex: '1 1 340px', minWidth: 340, display: 'flex' }}>
          <Card style={{ flex: 1 }}>
            <ChartTitle title={texts.sevenDayActivity}>
              <span data-words-today="" style={{ fontSize: 12.5, color: themeVars.textMuted }}>
                {formatGroupedCount(stats.words_today)}
                {texts.todaySuffix}
              </span>
            </ChartTitle>
            <SevenDayBars words={stats.last7_words} timeSaved={stats.last7_time_saved} today={new Date()} />
          </Card>
        </div>
        <div data-figure="streak" style={{ flex: '0 1 240px', maxWidth: 240, display: 'flex' }}>
          <Card style={{ flex: 1 }}>
            <ChartTitle title={texts.streak}>
              <span data-streak="" style={{ display: 'inline-flex', alignItems: 'center', gap: 4, fontSize: 12.5, fontWeight: 600, color: themeVars.textStrong }}>
                {formatGroupedCount(stats.day_streak)} {streakUnit}
                <Icon name="flame" size={14} style={{ color: themeVars.accent }} />
              </span>
            </ChartTitle>
            <ActivityGrid words={stats.heatmap_words} timeSaved={stats.heatmap_time_saved} />
            <div style={{ marginTop: 12, fontSize: 12, color: themeVars.textMuted }}>{texts.streakFoot}</div>
          </Card>
        </div>
      </div>
    </div>
  );
}

function ChartTitle({ title, children }: { title: string; children: ReactNode }) {
  return (
    <div style={{ display: 'flex', alignItems: 'center', gap: 10, marginBottom: 16 }}>
      <span
        style={{
          flex: 1,
          fontSize: 11.5,
          fontWeight: 600,
          letterSpacing: 0.5,
          textTransform: 'uppercase',
          color: themeVars.textMuted,
        }}
      >
        {title}
      </span>
      {children}
    </div>
  );
}

// One month's figures; while the month is the current one they are asked again every four seconds.
function useMonthlyStats(shown: ShownMonth): MonthlyStats {
  const [stats, setStats] = useState<MonthlyStats>(() => emptyMonthStats(shown.year, shown.month));
  const { year, month } = shown;
  useEffect(() => {
    let live = true;
    setStats(emptyMonthStats(year, month));
    const load = () => {
      void getMonthlyStats(year, month).then((answer) => {
        // An answer for a month that is no longer shown is dropped with its effect.
        if (live) setStats(answer);
      });
    };
    load();
    const timer = isSameMonth({ year, month }, monthOf(new Date())) ? setInterval(load, MONTHLY_POLL_MS) : undefined;
    return () => {
      live = false;
      if (timer !== undefined) clearInterval(timer);
    };
  }, [year, month]);
  return stats;
}

function MonthlyTab({ shown, stats, onShow }: { shown: ShownMonth; stats: MonthlyStats; onShow: (month: ShownMonth) => void }) {
  const texts = useTexts().insights;
  const language = useLanguage();
  const current = monthOf(new Date());
  const atCurrent = isSameMonth(shown, current);

  const arrow = (label: string, turn: number, disabled: boolean, go: () => void, key: string) => (
    <button
      type="button"
      data-month-nav={key}
      aria-label={label}
      title={label}
      disabled={disabled}
      onClick={go}
      style={{
        display: 'inline-flex',
        padding: 6,
        borderRadius: 8,
        border: `1px solid ${themeVars.border}`,
        background: 'transparent',
        color: themeVars.textBody,
        cursor: disabled ? 'default' : 'pointer',
        opacity: disabled ? 0.4 : 1,
      }}
    >
      <Icon name="chevronDown" size={16} style={{ transform: `rotate(${turn}deg)` }} />
    </button>
  );

  return (
    <div style={{ display: 'flex', flexDirection: 'column', gap: 14 }}>
      <div style={{ display: 'flex', alignItems: 'center', gap: 12 }}>
        {arrow(texts.monthlyPrevMonth, 90, false, () => onShow(previousMonth(shown)), 'previous')}
        <span data-month-heading="" style={{ minWidth: 150, textAlign: 'center', fontSize: 16, fontWeight: 600, color: themeVars.textStrong }}>
          {monthHeading(shown, language)}
        </span>
        {arrow(texts.monthlyNextMonth, -90, atCurrent, () => onShow(nextMonth(shown, current)), 'next')}
      </div>
      <FigureRow>
        <FigureCard
          figure="time-saved"
          wide
          accent
          label={texts.timeSaved}
          value={formatDuration(stats.time_saved_secs, language)}
        />
      </FigureRow>
      <FigureRow>
        <FigureCard
          figure="words"
          label={texts.totalWordsDictated}
          value={formatCompactCount(stats.total_words)}
          foot={texts.newsArticlesFoot(formatGroupedCount(newsArticlesFor(stats.total_words)))}
        />
        <FigureCard figure="cleanups" accent label={texts.totalCleanups} value={formatCompactCount(stats.total_sessions)} />
        <FigureCard
          figure="avg-time-saved"
          accent
          label={texts.avgTimeSavedCardTitle}
          value={formatDuration(stats.avg_time_saved_secs, language)}
        />
        <FigureCard figure="wpm" label={texts.wpmCardTitle} value={formatGroupedCount(stats.avg_wpm)} />
      </FigureRow>
      {libraryCards(texts, {
        tasks: stats.tasks_completed,
        notes: stats.notes_created,
        referenceDocs: stats.reference_docs_opened,
        generatedDocs: stats.documents_generated,
        recordings: stats.recordings_made,
        snippets: stats.snippets_expanded,
        emails: stats.emails,
        whatsapp: stats.whatsapp,
        cloud: stats.cloud_actions,
      })}
    </div>
  );
}
