import type { StatsSummary } from '../../bridge/types';
import { tokenColors } from '../../design/tokens';
import { formatGroupedCount } from '../../shared/format_counts';
import { formatDuration } from '../../shared/format_duration';
import { useLanguage, useTexts } from '../../texts/providers';
import { themeVars } from '../theme';

// Today's figures on the always-dark banner; with nothing dictated today, the tagline and the hint
// that starts a first dictation.
export function TodayBanner({ stats }: { stats: StatsSummary | null }) {
  const texts = useTexts().home;
  const language = useLanguage();
  const words = stats?.words_today ?? 0;
  const saved = stats?.time_saved_today_secs ?? 0;
  return (
    <div
      data-today-banner=""
      style={{
        borderRadius: 16,
        padding: '22px 26px',
        background: `linear-gradient(135deg, ${themeVars.bannerFrom}, ${themeVars.bannerVia} 55%, ${themeVars.bannerTo})`,
        color: tokenColors.slate050,
        boxShadow: themeVars.shadowSoft,
      }}
    >
      {words > 0 ? (
        <>
          <div style={{ fontSize: 12.5, color: tokenColors.slate300, marginBottom: 8 }}>{texts.tagline}</div>
          <div style={{ fontSize: 20, fontWeight: 600, lineHeight: 1.35 }}>{texts.dictatedToday(formatGroupedCount(words))}</div>
          <div style={{ fontSize: 20, fontWeight: 600, lineHeight: 1.35, color: themeVars.accent }}>
            {texts.savedToday(formatDuration(saved, language))}
          </div>
        </>
      ) : (
        <>
          <div style={{ fontSize: 22, fontWeight: 600, lineHeight: 1.3 }}>{texts.tagline}</div>
          <div style={{ fontSize: 14, color: tokenColors.slate300, marginTop: 6 }}>{texts.holdFnAndSpeak}</div>
        </>
      )}
    </div>
  );
}
