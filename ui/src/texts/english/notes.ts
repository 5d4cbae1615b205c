// Texts of the notes page.

// The plural "s" of a count, left out for exactly one.
const plural = (n: number | string) => (String(n) === "1" ? "" : "s");

export const notes = {
  pageTitle: "Notes",
  pageSub: "A place for notes and long-form dictation. Refine your words before they land anywhere else.",
  newNote: "New note",
  createANote: "Create a note",
  trySayingNewNote: "Try saying: “Kovi, new note.”",
  tryTypingNewNote: "Try: Right ⌥ → “Kovi, new note.” → Right ⌥",
  openYourNotes: "Open your notes",
  trySayingOpenNotes: "Try saying: “Kovi, open notes” to preview your notes.",
  tryTypingOpenNotes: "Try: Right ⌥ → “Kovi, open notes” → Right ⌥",
  copy: "Copy",
  copied: "Copied",
  delete: "Delete",
  emptyNote: "Empty note",
  wordsCount: (a: number | string) => `${a} word${plural(a)}`,
  openNoteAria: "Open note",
  addNewNoteAria: "Add new note",
  backToNotes: "‹ Back to notes",
  saved: "Saved",
  saving: "Saving…",
  deleteIt: "Delete it",
  startDictatingPlaceholder: "Start dictating, or type here…",
  untitled: "Untitled",
  titlePlaceholder: "Untitled",
  tagPlaceholder: "Add a tag…",
  ariaRemoveTag: "Remove tag",
  searchPlaceholder: "Search notes",
  filter: "Filter",
  anyTag: "Any tag",
  clearFilters: "Clear filters",
  noMatchesQuery: (a: number | string) => `No notes match “${a}”.`,
  noMatchesFilter: "No notes match this filter.",
};
