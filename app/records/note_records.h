#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/note_store.h"
#include "core/storage/file_operations.h"
#include "core/stores/store_handle.h"
#include "platform/clock.h"

namespace nuvra {

// The notes as the hub, the note card and the pull-up list use them, over the process-wide handle. An
// unfilled handle changes nothing: creating answers none, the changes answer false and the snapshot is
// empty. A change is saved at once to the handle's data folder; a failed save keeps the change in
// memory and is reported by the store's notice only, never to the caller.

// Adds a note with the text as given (empty allowed), stamped with the clock's time, and answers it.
// None while the handle is unfilled (or no identifier is left).
std::optional<Note> create_note(StoreHandle<NoteStore>& notes, const Clock& clock, std::string_view text);

// A copy of every note in stored order.
std::vector<Note> snapshot_notes(StoreHandle<NoteStore>& notes);

// Each changes the first note with the identifier, as given, untrimmed, and stamps its updated_ts;
// a tag of none removes the tag, an empty one is kept as a tag. True when the note exists; nothing is
// saved otherwise.
bool update_note(StoreHandle<NoteStore>& notes, const Clock& clock, std::uint64_t id, std::string_view text);
bool set_note_title(StoreHandle<NoteStore>& notes, const Clock& clock, std::uint64_t id,
                    std::string_view title);
bool set_note_tag(StoreHandle<NoteStore>& notes, const Clock& clock, std::uint64_t id,
                  std::optional<std::string> tag);

// Removes every note with the identifier; the creation counter and log stay. True when one was removed;
// nothing is saved otherwise.
bool remove_note(StoreHandle<NoteStore>& notes, std::uint64_t id);

// Start-up's opening of the notes: fills the handle from its "canvas.json" and, only when that file did
// not exist before, imports the older scratch pad (import_legacy_scratchpad). When whether the file
// exists cannot be told, nothing is imported: a notes file that exists but cannot be read is never
// replaced by one holding only the scratch pad.
void open_notes_with_scratchpad_import(StoreHandle<NoteStore>& notes, const Clock& clock,
                                       FileOperations& files = system_file_operations(),
                                       std::FILE* log = stderr);

// Turns "scratchpad.json" of the handle's data folder (plain UTF-8 JSON, written by versions before
// the notes store) into one note: when it is an object whose "text" is a string with something other
// than white space, that string, untrimmed, becomes a new note and the store is saved. Once the store
// has been saved sealed, the plain file is deleted, so no personal text stays behind unencrypted; when
// the save fails the note stays in memory and the file stays too, so nothing is lost. A missing or
// unreadable file, or one holding nothing to import (not JSON, no string "text", a blank one), adds
// nothing and is left as it is. The handle must be filled.
void import_legacy_scratchpad(StoreHandle<NoteStore>& notes, const Clock& clock,
                              FileOperations& files = system_file_operations(), std::FILE* log = stderr);

}  // namespace nuvra
