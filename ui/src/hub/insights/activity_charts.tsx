import { formatDuration } from '../../shared/format_duration';
import { formatGroupedCount } from '../../shared/format_counts';
import { useLanguage, useTexts } from '../../texts/providers';
import { themeVars } from '../theme';
import { barHeightPercent, barWeekday, chartMax, gridColumns, gridLevel } from './insights_figures';

const LEVEL_COLORS = [
  themeVars.track,
  themeVars.accentSoft,
  themeVars.accentSoftHover,
  themeVars.accentSoftBorder,
  themeVars.accent,
] as const;

// The tooltip of one day: its words and the time they saved, or that nothing happened.
function useDayTip(): (words: number, timeSavedSecs: number | null | undefined) => string {
  const texts = useTexts().insights;
  const language = useLanguage();
  return (words, timeSavedSecs) =>
    words > 0 ? texts.wordsSaved(formatGroupedCount(words), formatDuration(timeSavedSecs ?? 0, language)) : texts.noActivity;
}

// The last seven days, today at the right.
export function SevenDayBars({ words, timeSaved, today }: { words: readonly number[]; timeSaved: readonly number[]; today: Date }) {
  const texts = useTexts().insights;
  const tip = useDayTip();
  const days = Array.from({ length: 7 }, (_, c) => (typeof words[c] === 'number' ? words[c]! : 0));
  const max = chartMax(days);
  const weekday = today.getDay();
  return (
    <div>
      <div style={{ display: 'flex', gap: 8, height: 120, alignItems: 'flex-end' }}>
        {days.map((value, c) => {
          const active = value > 0;
          return (
            <div
              key={c}
              data-bar={c}
              title={tip(value, timeSaved[c])}
              style={{ flex: 1, height: '100%', display: 'flex', alignItems: 'flex-end' }}
            >
              <div
                data-bar-fill=""
                style={{
                  width: '100%',
                  height: `${barHeightPercent(value, max)}%`,
                  borderRadius: 6,
                  background: active ? themeVars.accent : themeVars.track,
                  transition: 'height 240ms ease',
                }}
              />
            </div>
          );
        })}
      </div>
      <div style={{ display: 'flex', gap: 8, marginTop: 8 }}>
        {days.map((_, c) => (
          <div
            key={c}
            data-bar-label=""
            style={{ flex: 1, textAlign: 'center', fontSize: 11.5, color: c === 6 ? themeVars.textStrong : themeVars.textMuted }}
          >
            {c === 6 ? texts.today : texts.dowLetters[barWeekday(weekday, c)]}
          </div>
        ))}
      </div>
    </div>
  );
}

// Ten weeks of days, a column per week; each cell's colour steps with its share of the busiest day.
export function ActivityGrid({ words, timeSaved }: { words: readonly (number | null)[]; timeSaved: readonly (number | null)[] }) {
  const tip = useDayTip();
  const columns = gridColumns(words);
  const max = chartMax(words);
  return (
    <div style={{ overflowX: 'auto' }}>
      <div data-grid="" style={{ display: 'flex', gap: 4, width: 'max-content' }}>
        {columns.map((column, g) => (
          <div key={g} style={{ display: 'flex', flexDirection: 'column', gap: 4 }}>
            {column.map((value, r) => {
              const level = gridLevel(value, max);
              return (
                <div
                  key={r}
                  data-cell-level={level}
                  title={tip(value, timeSaved[g * 7 + r])}
                  style={{ width: 13, height: 13, borderRadius: 3.5, background: LEVEL_COLORS[level] }}
                />
              );
            })}
          </div>
        ))}
      </div>
    </div>
  );
}
