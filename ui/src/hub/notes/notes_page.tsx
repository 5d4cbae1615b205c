import { useCallback, useEffect, useRef, useState } from 'react';

import { addNote, getNotes, removeNote } from '../../bridge/commands';
import type { Note } from '../../bridge/types';
import { Icon } from '../../design/icons';
import { useTexts } from '../../texts/providers';
import { HubButton } from '../components/hub_button';
import { PageHeader } from '../components/page_header';
import { CommandTip } from '../tasks/command_tip';
import { fieldStyle } from '../tasks/field_style';
import { EmptyText } from '../tasks/tasks_page';
import { themeVars } from '../theme';
import { writeClipboard } from './clipboard';
import { NewNoteCard, NoteCard } from './note_card';
import { NoteEditor } from './note_editor';
import { newestFirst, noteMatches, noteTags, tagColors } from './notes_view';

export const NOTES_POLL_MS = 8_000;

export function NotesPage({ onOpenCommands }: { onOpenCommands: () => void }) {
  const texts = useTexts();
  const words = texts.notes;
  // Nothing until the first answer.
  const [notes, setNotes] = useState<Note[] | null>(null);
  const [openId, setOpenId] = useState<number | null>(null);
  const [search, setSearch] = useState('');
  const [tagFilter, setTagFilter] = useState('');
  const [filterOpen, setFilterOpen] = useState(false);
  const live = useRef(true);
  // Every load and every local change of the list counts; only the newest load's answer is shown.
  const version = useRef(0);
  // Writes a load must wait for: removals, and the saves an editor sends as it goes away.
  const writes = useRef<Promise<unknown>>(Promise.resolve());

  const trackWrite = useCallback((write: Promise<unknown>) => {
    const before = writes.current;
    writes.current = Promise.allSettled([before, write]);
  }, []);

  const load = useCallback(() => {
    const request = ++version.current;
    void writes.current
      .then(() => getNotes())
      .then((answer) => {
        if (live.current && request === version.current) setNotes(Array.isArray(answer) ? answer : []);
      });
  }, []);

  useEffect(() => {
    live.current = true;
    return () => {
      live.current = false;
    };
  }, []);

  // On showing the page and whenever a note is opened or closed; every eight seconds while the grid shows.
  useEffect(() => {
    load();
    if (openId !== null) return;
    const timer = setInterval(load, NOTES_POLL_MS);
    return () => clearInterval(timer);
  }, [openId, load]);

  const editing = openId === null || notes === null ? undefined : notes.find((note) => note.id === openId);
  // The open note is gone from the list (removed elsewhere): back to the grid.
  useEffect(() => {
    if (openId !== null && notes !== null && editing === undefined) setOpenId(null);
  }, [openId, notes, editing]);

  const create = () => {
    void addNote('').then((note) => {
      if (!live.current || !note) return;
      version.current += 1;
      setNotes((list) => [note, ...(list ?? []).filter((other) => other.id !== note.id)]);
      setOpenId(note.id);
    });
  };

  const remove = (id: number) => {
    trackWrite(removeNote(id));
    version.current += 1;
    setNotes((list) => (list ?? []).filter((note) => note.id !== id));
    setOpenId((open) => (open === id ? null : open));
  };

  const back = (id: number, title: string, text: string) => {
    if (title.trim() === '' && text.trim() === '') remove(id);
    else setOpenId(null);
  };

  const tags = noteTags(notes ?? []);
  const shown = newestFirst(notes ?? []).filter((note) => noteMatches(note, search, tagFilter));
  const query = search.trim().toLowerCase();
  const activeFilters = tagFilter !== '' ? 1 : 0;

  return (
    <div style={{ maxWidth: 1100 }}>
      <div style={{ display: 'flex', alignItems: 'flex-start', gap: 16 }}>
        <div style={{ flex: 1, minWidth: 0 }}>
          <PageHeader title={words.pageTitle} sub={words.pageSub} />
        </div>
        <HubButton variant="soft" onClick={create} style={{ display: 'inline-flex', alignItems: 'center', gap: 6, marginTop: 4 }}>
          <Icon name="plus" size={15} />
          {words.newNote}
        </HubButton>
      </div>

      {editing !== undefined ? (
        <NoteEditor
          key={editing.id}
          note={editing}
          tags={tags}
          onBack={(title, text) => back(editing.id, title, text)}
          onRemove={() => remove(editing.id)}
          trackWrite={trackWrite}
        />
      ) : (
        <div style={{ display: 'flex', flexDirection: 'column', gap: 18 }}>
          <CommandTip
            storageKey="notes-voice-tip"
            create={{ heading: words.createANote, saying: words.trySayingNewNote, typing: words.tryTypingNewNote }}
            open={{ heading: words.openYourNotes, saying: words.trySayingOpenNotes, typing: words.tryTypingOpenNotes }}
            onOpenCommands={onOpenCommands}
          />
          <div style={{ display: 'flex', flexDirection: 'column', alignItems: 'flex-end', gap: 8 }}>
            <div style={{ display: 'flex', gap: 8 }}>
              <input
                type="search"
                value={search}
                placeholder={words.searchPlaceholder}
                aria-label={words.searchPlaceholder}
                onChange={(event) => setSearch(event.target.value)}
                style={{ ...fieldStyle, height: 34, minWidth: 200 }}
              />
              <button
                type="button"
                title={words.filter}
                aria-label={words.filter}
                aria-expanded={filterOpen}
                data-filter-button=""
                onClick={() => setFilterOpen(!filterOpen)}
                style={{
                  position: 'relative',
                  width: 34,
                  height: 34,
                  display: 'inline-flex',
                  alignItems: 'center',
                  justifyContent: 'center',
                  borderRadius: 10,
                  border: `1px solid ${filterOpen || activeFilters > 0 ? themeVars.accentSoftBorder : themeVars.borderStrong}`,
                  background: filterOpen ? themeVars.accentSoft : 'transparent',
                  color: activeFilters > 0 ? themeVars.ctaText : themeVars.textMuted,
                  cursor: 'pointer',
                }}
              >
                <Icon name="filter" size={15} />
                {activeFilters > 0 && (
                  <span
                    data-filter-badge=""
                    style={{
                      position: 'absolute',
                      top: -6,
                      right: -6,
                      minWidth: 16,
                      height: 16,
                      borderRadius: 8,
                      background: themeVars.accent,
                      color: themeVars.onAccent,
                      fontSize: 10.5,
                      fontWeight: 700,
                      lineHeight: '16px',
                      textAlign: 'center',
                    }}
                  >
                    {activeFilters}
                  </span>
                )}
              </button>
            </div>
            <div
              data-filter-panel={filterOpen ? 'open' : 'closed'}
              style={{
                display: 'grid',
                gridTemplateRows: filterOpen ? '1fr' : '0fr',
                transition: 'grid-template-rows 240ms ease',
              }}
            >
              <div style={{ overflow: 'hidden' }}>
                <div style={{ display: 'flex', alignItems: 'center', gap: 8, paddingTop: 2 }}>
                  <select
                    value={tagFilter}
                    aria-label={words.filter}
                    disabled={!filterOpen}
                    onChange={(event) => setTagFilter(event.target.value)}
                    style={{ ...fieldStyle, height: 34 }}
                  >
                    <option value="">{words.anyTag}</option>
                    {tags.map((tag) => (
                      <option key={tag} value={tag}>
                        {tag}
                      </option>
                    ))}
                  </select>
                  {tagFilter !== '' && (
                    <HubButton variant="ghost" size="sm" onClick={() => setTagFilter('')}>
                      {words.clearFilters}
                    </HubButton>
                  )}
                </div>
              </div>
            </div>
          </div>
          {notes !== null && (
            <>
              {notes.length > 0 && shown.length === 0 && (
                <EmptyText text={query !== '' ? words.noMatchesQuery(search) : words.noMatchesFilter} />
              )}
              <div data-notes-grid="" style={{ display: 'grid', gridTemplateColumns: 'repeat(auto-fill, 260px)', gap: 16 }}>
                {shown.map((note) => (
                  <NoteCard
                    key={note.id}
                    note={note}
                    tagColors={note.tag ? tagColors(note.tag, tags) : null}
                    onOpen={() => setOpenId(note.id)}
                    onCopy={() => void writeClipboard(note.text)}
                    onRemove={() => remove(note.id)}
                  />
                ))}
                <NewNoteCard onClick={create} />
              </div>
            </>
          )}
        </div>
      )}
    </div>
  );
}
