// The pieces the hub's keyed list pages (dictionary, snippets) are drawn from: the page column with
// its header and add button, the search box, the editor card and its inputs and the message for an
// empty list.
import { Fragment, useEffect, useRef, useState, type CSSProperties, type KeyboardEvent, type ReactNode } from 'react';

import { Icon } from '../../design/icons';
import { themeVars } from '../theme';
import { Card } from './card';
import { HubButton } from './hub_button';
import { editorCardKey, type KeyedList } from './keyed_list';
import { PageHeader } from './page_header';

export interface KeyedListPageProps<T> {
  page: string;
  title: string;
  sub: string;
  addLabel: string;
  searchPlaceholder: string;
  tip: ReactNode;
  list: KeyedList<T>;
  keyOf: (item: T) => string;
  search: (items: T[], query: string) => T[];
  // What an empty result says: that there are no records at all, or that none matches the search.
  emptyMessage: (query: string, noRecords: boolean) => string;
  // The add or edit card; `item` is null while adding.
  editor: (item: T | null) => ReactNode;
  // The records that match the search, at least one.
  children: (shown: T[]) => ReactNode;
}

// A keyed list page: header with its add button, the command tip, the search, the open editor card and
// the records that match the search.
export function KeyedListPage<T>(props: KeyedListPageProps<T>) {
  const { page, title, sub, addLabel, searchPlaceholder, tip, list, keyOf, search, emptyMessage, editor, children } = props;
  const [query, setQuery] = useState('');
  const state = list.editor;
  const shown = list.items === null ? null : search(list.items, query);
  return (
    <ListPageColumn page={page}>
      <ListPageHeader title={title} sub={sub} addLabel={addLabel} onAdd={list.toggleAdding} />
      {tip}
      <SearchBox placeholder={searchPlaceholder} value={query} onChange={setQuery} />
      {state.mode !== 'closed' && (
        <Fragment key={editorCardKey(state, keyOf)}>{editor(state.mode === 'editing' ? state.item : null)}</Fragment>
      )}
      {list.items !== null &&
        shown !== null &&
        (shown.length === 0 ? <EmptyListCard message={emptyMessage(query, list.items.length === 0)} /> : children(shown))}
    </ListPageColumn>
  );
}

export function ListPageColumn({ children, page }: { children: ReactNode; page: string }) {
  return (
    <div data-list-page={page} style={{ maxWidth: 1100, margin: '0 auto', display: 'flex', flexDirection: 'column', gap: 16 }}>
      {children}
    </div>
  );
}

export function ListPageHeader({ title, sub, addLabel, onAdd }: { title: string; sub: string; addLabel: string; onAdd: () => void }) {
  return (
    // The header's own bottom margin is taken over by the column's gap.
    <div style={{ display: 'flex', alignItems: 'flex-start', gap: 16, marginBottom: -22 }}>
      <div style={{ flex: 1, minWidth: 0 }}>
        <PageHeader title={title} sub={sub} />
      </div>
      <HubButton variant="soft" onClick={onAdd} style={{ display: 'inline-flex', alignItems: 'center', gap: 6, marginTop: 4 }}>
        <Icon name="plus" size={15} />
        {addLabel}
      </HubButton>
    </div>
  );
}

export function SearchBox({ placeholder, value, onChange }: { placeholder: string; value: string; onChange: (value: string) => void }) {
  return (
    <div style={{ display: 'flex', justifyContent: 'flex-end' }}>
      <label
        style={{
          display: 'flex',
          alignItems: 'center',
          gap: 8,
          minWidth: 200,
          padding: '7px 12px',
          borderRadius: 9,
          background: themeVars.raised,
          // The line keeps the box visible where the raised colour is the page's own (light theme).
          border: `1px solid ${themeVars.border}`,
          color: themeVars.textMuted,
        }}
      >
        <Icon name="search" size={15} />
        <input
          type="text"
          data-list-search=""
          value={value}
          placeholder={placeholder}
          aria-label={placeholder}
          onChange={(event) => onChange(event.target.value)}
          style={{
            flex: 1,
            minWidth: 0,
            border: 'none',
            outline: 'none',
            background: 'transparent',
            color: themeVars.textStrong,
            fontFamily: 'inherit',
            fontSize: 13,
          }}
        />
      </label>
    </div>
  );
}

export const editorInputStyle: CSSProperties = {
  display: 'block',
  width: '100%',
  background: themeVars.cardBgSubtle,
  border: `1px solid ${themeVars.border}`,
  borderRadius: 10,
  padding: '9px 12px',
  fontSize: 13.5,
  fontFamily: 'inherit',
  color: themeVars.textStrong,
  outline: 'none',
};

// The editor card's first field, focused when the card opens.
export function useFocusOnOpen<E extends HTMLElement>() {
  const first = useRef<E>(null);
  useEffect(() => first.current?.focus(), []);
  return first;
}

// Enter in a one-line field saves; not while an input method is still composing.
export function saveOnEnter(save: () => void) {
  return (event: KeyboardEvent<HTMLElement>) => {
    if (event.key !== 'Enter' || event.nativeEvent.isComposing) return;
    event.preventDefault();
    save();
  };
}

export function EditorField({ label, hint, children }: { label: string; hint?: string; children: ReactNode }) {
  return (
    <label style={{ display: 'flex', flexDirection: 'column', gap: 6 }}>
      <span style={{ fontSize: 12.5, fontWeight: 600, color: themeVars.textBody }}>{label}</span>
      {hint !== undefined && <span style={{ fontSize: 12, color: themeVars.textMuted, marginTop: -3 }}>{hint}</span>}
      {children}
    </label>
  );
}

export interface EditorCardProps {
  title: string;
  // The wrapper's data attribute, by which the card is found.
  marker?: Record<`data-${string}`, string>;
  saveLabel: string;
  cancelLabel: string;
  onSave: () => void;
  onCancel: () => void;
  // Under the fields, above the buttons.
  note?: string;
  saveDisabled?: boolean;
  children: ReactNode;
}

const LIST_EDITOR_MARKER = { 'data-list-editor': '' };

export function EditorCard({ title, marker = LIST_EDITOR_MARKER, saveLabel, cancelLabel, onSave, onCancel, note, saveDisabled, children }: EditorCardProps) {
  return (
    <div {...marker}>
      <Card padding={18} style={{ background: themeVars.raised }}>
        <div style={{ fontSize: 15, fontWeight: 600, color: themeVars.textStrong, marginBottom: 14 }}>{title}</div>
        <div style={{ display: 'flex', flexDirection: 'column', gap: 14 }}>{children}</div>
        {note !== undefined && <div style={{ marginTop: 10, fontSize: 12, color: themeVars.textFaint }}>{note}</div>}
        <div style={{ display: 'flex', gap: 8, marginTop: 16 }}>
          <HubButton variant="accent" disabled={saveDisabled} onClick={onSave}>
            {saveLabel}
          </HubButton>
          <HubButton variant="ghost" onClick={onCancel}>
            {cancelLabel}
          </HubButton>
        </div>
      </Card>
    </div>
  );
}

export function EmptyListCard({ message }: { message: string }) {
  return (
    <Card>
      <div data-list-empty="" style={{ textAlign: 'center', fontSize: 13.5, color: themeVars.textMuted }}>
        {message}
      </div>
    </Card>
  );
}

// A control shown only while the pointer is over its record, or while the keyboard is inside it.
export function useRevealOnHover(): { shown: boolean; handlers: Record<string, () => void> } {
  const [hovered, setHovered] = useState(false);
  const [focused, setFocused] = useState(false);
  return {
    shown: hovered || focused,
    handlers: {
      onMouseEnter: () => setHovered(true),
      onMouseLeave: () => {
        setHovered(false);
        // A focused control that is removed (an armed delete button replaced by its confirm pair, or
        // that pair when it disarms) takes the focus with it without any blur reaching the record.
        const active = document.activeElement;
        if (active === null || active === document.body) setFocused(false);
      },
      onFocus: () => setFocused(true),
      onBlur: () => setFocused(false),
    },
  };
}

export const revealStyle = (shown: boolean): CSSProperties => ({ opacity: shown ? 1 : 0, transition: 'opacity 120ms ease' });
