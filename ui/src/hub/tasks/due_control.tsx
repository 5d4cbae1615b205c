import { useEffect, useRef, useState, type KeyboardEvent } from 'react';

import { Icon } from '../../design/icons';
import { formatIsoDate, formatTime24, isoDateInDays, parseLocalDateTime } from '../../shared/date_fields';
import { formatDueText } from '../../shared/due_text';
import { useLanguage, useTexts } from '../../texts/providers';
import { HubButton } from '../components/hub_button';
import { themeVars } from '../theme';
import { fieldStyle, iconButtonStyle } from './field_style';

export const DEFAULT_DUE_TIME = '09:00';

// Today, tomorrow and next week, as days from today.
export const QUICK_DAYS = [0, 1, 7] as const;

// The three quick date buttons of the reminder editors; the one whose date is in the field is lit.
export function QuickDates({ date, onPick }: { date: string; onPick: (date: string) => void }) {
  const texts = useTexts().tasks;
  const labels = [texts.today, texts.tomorrow, texts.nextWeek];
  return (
    <>
      {QUICK_DAYS.map((days, index) => {
        const value = isoDateInDays(days);
        const lit = value === date;
        return (
          <button
            key={days}
            type="button"
            aria-pressed={lit}
            onClick={() => onPick(value)}
            style={{
              padding: '5px 10px',
              borderRadius: 8,
              border: `1px solid ${lit ? themeVars.accent : themeVars.borderStrong}`,
              background: lit ? themeVars.accentSoft : 'transparent',
              color: lit ? themeVars.ctaText : themeVars.textBody,
              fontFamily: 'inherit',
              fontSize: 12,
              fontWeight: 600,
              cursor: 'pointer',
              whiteSpace: 'nowrap',
            }}
          >
            {labels[index]}
          </button>
        );
      })}
    </>
  );
}

export interface DueControlProps {
  dueTs: number | null;
  // The row is hovered: a task without a due time shows its bell only then.
  rowHovered: boolean;
  open: boolean;
  onOpenChange: (open: boolean) => void;
  onSetDue: (dueTs: number | null) => void;
}

// The bell of a task row and its pop-over, which sets, moves or clears the task's due time.
export function DueControl({ dueTs, rowHovered, open, onOpenChange, onSetDue }: DueControlProps) {
  const texts = useTexts().tasks;
  const language = useLanguage();
  const [date, setDate] = useState('');
  const [time, setTime] = useState(DEFAULT_DUE_TIME);
  const box = useRef<HTMLDivElement>(null);

  const show = () => {
    if (dueTs !== null) {
      const due = new Date(dueTs * 1000);
      setDate(formatIsoDate(due));
      setTime(formatTime24(due));
    } else {
      setDate(isoDateInDays(0));
      setTime(DEFAULT_DUE_TIME);
    }
    onOpenChange(true);
  };

  // A press outside the control, or Escape anywhere, closes without saving. Heard as a pointer press:
  // a row's drag grip cancels the mouse events that would follow its press.
  useEffect(() => {
    if (!open) return;
    const onPress = (event: PointerEvent) => {
      if (box.current && !box.current.contains(event.target as Node)) onOpenChange(false);
    };
    const onKey = (event: globalThis.KeyboardEvent) => {
      if (event.key === 'Escape') onOpenChange(false);
    };
    document.addEventListener('pointerdown', onPress);
    document.addEventListener('keydown', onKey);
    return () => {
      document.removeEventListener('pointerdown', onPress);
      document.removeEventListener('keydown', onKey);
    };
  }, [open, onOpenChange]);

  const save = () => {
    if (date === '' || time === '') return;
    const seconds = parseLocalDateTime(date, time);
    if (seconds === null) return;
    onSetDue(seconds);
    onOpenChange(false);
  };
  const saveOnEnter = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter') save();
  };

  const overdue = dueTs !== null && dueTs * 1000 < Date.now();
  return (
    <div ref={box} style={{ position: 'relative', flexShrink: 0 }}>
      {dueTs === null ? (
        <button
          type="button"
          title={texts.setAReminder}
          aria-label={texts.setAReminder}
          onClick={() => (open ? onOpenChange(false) : show())}
          style={{ ...iconButtonStyle(), visibility: rowHovered || open ? 'visible' : 'hidden' }}
        >
          <Icon name="bell" size={15} />
        </button>
      ) : (
        <button
          type="button"
          title={texts.changeReminder}
          data-due-text=""
          data-overdue={overdue ? '' : undefined}
          onClick={() => (open ? onOpenChange(false) : show())}
          style={{
            display: 'inline-flex',
            alignItems: 'center',
            gap: 5,
            padding: '4px 8px',
            border: 'none',
            borderRadius: 7,
            background: 'transparent',
            color: overdue ? themeVars.cautionDeep : themeVars.ctaText,
            fontFamily: 'inherit',
            fontSize: 12.5,
            fontWeight: 600,
            whiteSpace: 'nowrap',
            cursor: 'pointer',
          }}
        >
          <Icon name="bell" size={14} />
          {formatDueText(dueTs, new Date(), language)}
        </button>
      )}
      {open && (
        <div
          role="dialog"
          aria-label={texts.reminderLabel}
          data-due-popover=""
          style={{
            position: 'absolute',
            top: 'calc(100% + 6px)',
            right: 0,
            zIndex: 30,
            width: 240,
            boxSizing: 'border-box',
            padding: 12,
            borderRadius: 12,
            background: themeVars.raised,
            border: `1px solid ${themeVars.border}`,
            boxShadow: themeVars.shadow,
            display: 'flex',
            flexDirection: 'column',
            gap: 10,
          }}
        >
          <div style={{ display: 'flex', alignItems: 'center' }}>
            <span style={{ flex: 1, fontSize: 13, fontWeight: 600, color: themeVars.textStrong }}>{texts.reminderLabel}</span>
            <button type="button" title={texts.close} aria-label={texts.close} onClick={() => onOpenChange(false)} style={iconButtonStyle(22)}>
              <Icon name="close" size={14} />
            </button>
          </div>
          <div style={{ display: 'flex', flexWrap: 'wrap', gap: 6 }}>
            <QuickDates date={date} onPick={setDate} />
          </div>
          <div style={{ display: 'flex', gap: 6 }}>
            <input
              type="date"
              value={date}
              onChange={(event) => setDate(event.target.value)}
              onKeyDown={saveOnEnter}
              style={{ ...fieldStyle, height: 34, padding: '0 6px', flex: 1, minWidth: 0 }}
            />
            <input
              type="time"
              value={time}
              onChange={(event) => setTime(event.target.value)}
              onKeyDown={saveOnEnter}
              style={{ ...fieldStyle, height: 34, padding: '0 8px', width: 92, flexShrink: 0 }}
            />
          </div>
          <div style={{ display: 'flex', justifyContent: 'flex-end', gap: 6 }}>
            {dueTs !== null && (
              <HubButton
                variant="ghost"
                size="sm"
                onClick={() => {
                  onSetDue(null);
                  onOpenChange(false);
                }}
              >
                {texts.clear}
              </HubButton>
            )}
            <HubButton variant="accent" size="sm" onClick={save}>
              {texts.save}
            </HubButton>
          </div>
        </div>
      )}
    </div>
  );
}
