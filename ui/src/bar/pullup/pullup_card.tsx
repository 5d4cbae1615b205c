// A list called up by voice (tasks, reminders, notes or the dictation history) with light editing:
// tasks and reminders are done, removed or edited in place, a task is added, a note is edited in an
// editor card, and the history loads more rows.
import { useEffect, useLayoutEffect, useRef, useState, type KeyboardEvent } from 'react';

import {
  addTask,
  copyToClipboard,
  editTask,
  loadMoreHistory,
  openHubAtHistory,
  openHubAtPage,
  removeTask,
  setTaskDone,
  updateNote,
} from '../../bridge/commands';
import type { ListPage, ListPageItem } from '../../bridge/types';
import { Icon, type IconName } from '../../design/icons';
import { tokenColors, tokenSurfaces } from '../../design/tokens';
import { formatShortDate } from '../../shared/dates';
import { formatDueText } from '../../shared/due_text';
import { useBarTexts } from '../../texts/bar_texts';
import { useLanguage } from '../../texts/providers';
import { useCardShell, useEscapeAction, useFieldEscape, useReportHeight, type CardProps } from '../card_context';
import { ActionButton, CardColumn, CardFooter, CardHeader, FONT, IconButton, TextButton, areaStyle, fieldStyle, keepFocus } from '../pieces';
import { useCopiedMark } from '../summary/summary_card';
import { lineHeight } from '../layout';
import { pullUpHeight } from './pullup_height';

const ICON_BY_KIND: Record<ListPage['kind'], IconName> = { reminders: 'bell', history: 'mic', notes: 'notes', tasks: 'tasks' };

// Rows are 21 px a line; the 24 px row buttons overhang them rather than make them taller.
const ROW_BUTTON_OVERHANG = '-1.5px 0';

interface NoteEdit {
  id: number;
  index: number;
}

export function PullUpCard({ payload, opening, visible, close }: CardProps<ListPage>) {
  const texts = useBarTexts();
  const words = texts.overlay;
  const language = useLanguage();
  const { accent } = useCardShell();
  const [list, setList] = useState<ListPage>(payload);
  const [inlineEdit, setInlineEdit] = useState<{ id: number; text: string } | null>(null);
  const [adding, setAdding] = useState<string | null>(null);
  const [noteEdit, setNoteEdit] = useState<NoteEdit | null>(null);
  const [editorText, setEditorText] = useState('');
  const [hovered, setHovered] = useState<number | null>(null);
  const [copied, markCopied] = useCopiedMark<number>();
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  useReportHeight(opening, pullUpHeight(list, noteEdit ? editorText : null));
  useEscapeAction(visible, () => {
    if (inlineEdit) setInlineEdit(null);
    else if (noteEdit) setNoteEdit(null);
    else if (adding !== null) setAdding(null);
    else close();
  });

  const kind = list.kind;
  const dropRow = (id: number) => setList((current) => ({ ...current, items: current.items.filter((item) => item.id !== id) }));

  const saveInlineEdit = () => {
    if (!inlineEdit) return;
    const { id, text } = inlineEdit;
    setInlineEdit(null);
    const trimmed = text.trim();
    if (trimmed === '') return;
    void editTask(id, trimmed);
    setList((current) => ({ ...current, items: current.items.map((item) => (item.id === id ? { ...item, text: trimmed } : item)) }));
  };

  const saveNewTask = () => {
    const text = (adding ?? '').trim();
    setAdding(null);
    if (text === '') return;
    void addTask(text).then((task) => {
      if (!task || !mounted.current) return;
      setList((current) =>
        current.kind === 'tasks'
          ? { ...current, items: [...current.items, { id: task.id, text: task.text, due_ts: task.due_ts, ts_unix: null }] }
          : current,
      );
    });
  };

  const loadMore = () => {
    void loadMoreHistory(list.tag, list.query, list.items.length).then((page) => {
      if (!mounted.current) return;
      setList((current) => (current.kind === 'history' ? { ...current, items: [...current.items, ...page.items], more: page.more } : current));
    });
  };

  if (noteEdit) {
    const confirm = () => {
      void updateNote(noteEdit.id, editorText);
      setList((current) => ({
        ...current,
        items: current.items.map((item, index) => (index === noteEdit.index ? { ...item, text: editorText } : item)),
      }));
      setNoteEdit(null);
    };
    return (
      <CardColumn>
        <CardHeader icon="notes" label={words.editNoteHeading} colour={accent.bright} />
        <NoteEditorField
          value={editorText}
          onChange={setEditorText}
          onConfirm={confirm}
          onCancel={() => setNoteEdit(null)}
        />
        <CardFooter>
          <TextButton onClick={() => setNoteEdit(null)}>{words.cancelEdit}</TextButton>
          <ActionButton accent={accent} icon="check" onClick={confirm}>
            {words.confirm}
          </ActionButton>
        </CardFooter>
      </CardColumn>
    );
  }

  const heading =
    kind === 'reminders'
      ? words.pullUpReminders
      : kind === 'notes'
        ? words.pullUpNotes
        : kind === 'tasks'
          ? words.pullUpTasks
          : list.query
            ? words.pullUpSearch(list.query)
            : list.tag
              ? words.pullUpHistoryTag(list.tag)
              : words.pullUpHistory;
  const copyable = kind === 'history' || kind === 'notes';
  const checkable = kind === 'tasks' || kind === 'reminders';

  const rowText = (item: ListPageItem, index: number) => {
    if (checkable && item.id !== null && inlineEdit?.id === item.id) {
      return (
        <InlineEditField
          value={inlineEdit.text}
          onChange={(text) => setInlineEdit({ id: item.id!, text })}
          onSave={saveInlineEdit}
          onCancel={() => setInlineEdit(null)}
        />
      );
    }
    const clamped = copyable
      ? { display: '-webkit-box', WebkitLineClamp: 3, WebkitBoxOrient: 'vertical' as const, overflow: 'hidden' }
      : { whiteSpace: 'nowrap' as const, overflow: 'hidden', textOverflow: 'ellipsis' };
    const editable = (checkable && item.id !== null) || (kind === 'notes' && item.id !== null);
    return (
      <span
        title={editable ? texts.tasks.edit : undefined}
        onClick={
          editable
            ? () => {
                if (kind === 'notes') {
                  setEditorText(item.text);
                  setNoteEdit({ id: item.id!, index });
                } else setInlineEdit({ id: item.id!, text: item.text });
              }
            : undefined
        }
        style={{ flex: 1, minWidth: 0, ...clamped, cursor: editable ? (checkable ? 'text' : 'pointer') : 'auto' }}
      >
        {item.text}
      </span>
    );
  };

  return (
    <CardColumn>
      <CardHeader icon={ICON_BY_KIND[kind]} label={heading} colour={accent.bright} />
      <div
        data-list-rows=""
        style={{
          flex: 1,
          minHeight: 0,
          overflowY: 'auto',
          marginRight: -14,
          paddingRight: 14,
          display: 'flex',
          flexDirection: 'column',
          gap: 4,
          userSelect: 'text',
        }}
      >
        {list.items.length === 0 && (
          <span style={{ fontSize: FONT.body, color: tokenColors.pillTextMuted }}>{words.nothingHereRightNow}</span>
        )}
        {list.items.map((item, index) => (
          <div
            key={`${item.id ?? 'h'}-${index}`}
            data-list-row=""
            onMouseEnter={() => setHovered(item.id ?? null)}
            onMouseLeave={() => setHovered(null)}
            style={{ display: 'flex', alignItems: copyable ? 'flex-start' : 'center', gap: 8, fontSize: FONT.body, lineHeight: '21px', flexShrink: 0 }}
          >
            {copyable && (
              <IconButton
                margin={ROW_BUTTON_OVERHANG}
                icon={copied === index ? 'check' : 'copy'}
                colour={copied === index ? accent.bright : undefined}
                title={words.copy}
                onClick={() => {
                  void copyToClipboard(item.text);
                  markCopied(index);
                }}
              />
            )}
            {checkable && (
              <button
                type="button"
                title={words.markDone}
                aria-label={words.markDone}
                onMouseDown={keepFocus}
                disabled={item.id === null}
                onClick={() => {
                  if (item.id === null) return;
                  void setTaskDone(item.id, true);
                  dropRow(item.id);
                }}
                style={{
                  width: 16,
                  height: 16,
                  flexShrink: 0,
                  padding: 0,
                  border: `1.5px solid ${tokenColors.pillTextMuted}`,
                  borderRadius: 5,
                  background: 'transparent',
                  cursor: 'pointer',
                }}
              />
            )}
            {rowText(item, index)}
            {kind === 'tasks' && item.due_ts !== null && <Icon name="bell" size={15} style={{ color: accent.bright }} />}
            {kind === 'notes' && item.id !== null && (
              <IconButton
                margin={ROW_BUTTON_OVERHANG}
                icon="notes"
                title={texts.tasks.edit}
                onClick={() => {
                  setEditorText(item.text);
                  setNoteEdit({ id: item.id!, index });
                }}
              />
            )}
            {kind === 'reminders' && item.due_ts !== null && (
              <span style={{ fontSize: FONT.action, fontWeight: 600, color: accent.bright, whiteSpace: 'nowrap' }}>
                {formatDueText(item.due_ts, new Date(), language)}
              </span>
            )}
            {kind === 'history' && (item.due_ts ?? item.ts_unix) !== null && (
              <span style={{ fontSize: FONT.action, fontWeight: 400, color: tokenColors.pillTextMuted, whiteSpace: 'nowrap' }}>
                {formatShortDate(new Date((item.due_ts ?? item.ts_unix)! * 1000))}
              </span>
            )}
            {checkable && item.id !== null && (
              <button
                type="button"
                title={texts.tasks.remove}
                aria-label={texts.tasks.remove}
                onMouseDown={keepFocus}
                onClick={() => {
                  void removeTask(item.id!);
                  dropRow(item.id!);
                }}
                style={{
                  border: 'none',
                  background: 'transparent',
                  padding: 0,
                  color: tokenColors.pillTextMuted,
                  display: 'inline-flex',
                  cursor: 'pointer',
                  opacity: hovered === item.id ? 1 : 0,
                  transition: 'opacity 120ms',
                }}
              >
                <Icon name="close" size={15} />
              </button>
            )}
          </div>
        ))}
        {list.more > 0 && (
          <button
            type="button"
            onClick={() => (kind === 'history' ? loadMore() : void openHubAtPage(kind))}
            style={{
              alignSelf: 'flex-start',
              border: 'none',
              background: 'transparent',
              padding: 0,
              lineHeight: `${lineHeight(FONT.action)}px`,
              color: accent.bright,
              fontSize: FONT.action,
              fontWeight: 600,
              cursor: 'pointer',
              flexShrink: 0,
            }}
          >
            {kind === 'history' ? words.loadMore(list.more) : words.moreCount(list.more)}
          </button>
        )}
      </div>
      {adding !== null ? (
        <AddTaskField value={adding} placeholder={texts.tasks.addTaskPlaceholder} onChange={setAdding} onSave={saveNewTask} onCancel={() => setAdding(null)} />
      ) : (
        <CardFooter>
          <TextButton colour={accent.bright} onClick={close}>
            {words.close}
          </TextButton>
          {kind === 'history' && list.more > 0 && (
            <TextButton colour={accent.bright} onClick={() => void openHubAtHistory(list.tag, list.query)}>
              {words.openHub}
            </TextButton>
          )}
          {kind === 'tasks' && (
            <TextButton colour={accent.bright} onClick={() => setAdding('')}>
              <Icon name="plus" size={FONT.action} />
              {texts.tasks.addTask}
            </TextButton>
          )}
        </CardFooter>
      )}
    </CardColumn>
  );
}

// Enter or leaving the field saves; Escape cancels without saving.
function InlineEditField({
  value,
  onChange,
  onSave,
  onCancel,
}: {
  value: string;
  onChange: (text: string) => void;
  onSave: () => void;
  onCancel: () => void;
}) {
  const cancelled = useRef(false);
  const ownEscape = useFieldEscape();
  return (
    <input
      autoFocus
      value={value}
      onChange={(event) => onChange(event.target.value)}
      onKeyDown={(event) => {
        if (event.key === 'Enter') onSave();
        else if (event.key === 'Escape' && ownEscape) {
          cancelled.current = true;
          onCancel();
        }
      }}
      onBlur={() => {
        if (!cancelled.current) onSave();
      }}
      style={{
        flex: 1,
        minWidth: 0,
        fontSize: FONT.body,
        color: tokenColors.pillText,
        background: tokenSurfaces.raised,
        border: `1px solid ${tokenSurfaces.border}`,
        borderRadius: 5,
        padding: '1px 4px',
        outline: 'none',
      }}
    />
  );
}

function AddTaskField({
  value,
  placeholder,
  onChange,
  onSave,
  onCancel,
}: {
  value: string;
  placeholder: string;
  onChange: (text: string) => void;
  onSave: () => void;
  onCancel: () => void;
}) {
  const cancelled = useRef(false);
  const ownEscape = useFieldEscape();
  return (
    <input
      autoFocus
      value={value}
      placeholder={placeholder}
      onChange={(event) => onChange(event.target.value)}
      onKeyDown={(event) => {
        if (event.key === 'Enter') onSave();
        else if (event.key === 'Escape' && ownEscape) {
          cancelled.current = true;
          onCancel();
        }
      }}
      onBlur={() => {
        if (!cancelled.current) onSave();
      }}
      style={{ ...fieldStyle(FONT.body), flexShrink: 0, height: 29 }}
    />
  );
}

function NoteEditorField({
  value,
  onChange,
  onConfirm,
  onCancel,
}: {
  value: string;
  onChange: (text: string) => void;
  onConfirm: () => void;
  onCancel: () => void;
}) {
  const field = useRef<HTMLTextAreaElement>(null);
  const ownEscape = useFieldEscape();
  useLayoutEffect(() => {
    const element = field.current;
    if (!element) return;
    element.focus();
    element.setSelectionRange(element.value.length, element.value.length);
  }, []);
  const onKey = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key === 'Enter' && (event.ctrlKey || event.metaKey)) {
      event.preventDefault();
      onConfirm();
    } else if (event.key === 'Escape' && ownEscape) onCancel();
  };
  return <textarea ref={field} value={value} onChange={(event) => onChange(event.target.value)} onKeyDown={onKey} style={areaStyle(FONT.body)} />;
}
