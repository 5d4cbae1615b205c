#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/json_error.h"
#include "core/storage/file_names.h"
#include "core/stores/json_store.h"
#include "core/stores/store_error.h"

namespace nuvra {

// The user's notes, "canvas.json" under the store name "notes". The operations below are plain
// functions on the record: the caller holds the store's handle, passes the current time and saves.

struct Note {
  std::uint64_t id = 0;
  std::string title;  // empty until the user gives one
  std::string text;
  std::optional<std::string> tag;  // exactly as the caller gave it; "" is a tag, not the absent one
  std::uint64_t created_ts = 0;    // Unix seconds
  std::uint64_t updated_ts = 0;    // Unix seconds; equal to created_ts for a new note

  friend bool operator==(const Note&, const Note&) = default;
};

struct NoteStore {
  std::vector<Note> notes;  // in stored order; new notes are appended
  // Notes ever added and their creation times: removing a note lowers neither.
  std::uint64_t lifetime_created = 0;
  std::vector<std::uint64_t> creation_log;

  friend bool operator==(const NoteStore&, const NoteStore&) = default;
};

NoteStore default_note_store();
// A note as the file stores it and the pages show it: every key, in the file's order, an absent tag as
// null.
nlohmann::ordered_json note_json(const Note& note);
// The pages' compact form of note_json: the hub's notes commands answer it, and it is the note card's
// payload.
std::string serialize_note(const Note& note);
// Every key is written; an absent tag as null.
[[nodiscard]] std::expected<std::string, JsonError> serialize_note_store(const NoteStore& store);
// The store's three keys are optional and refuse null. A note needs "id", "text", "created_ts" and
// "updated_ts"; "title" defaults to empty (null refused) and "tag" to none (null allowed).
[[nodiscard]] std::expected<NoteStore, JsonError> deserialize_note_store(std::string_view text);

inline constexpr JsonStore<NoteStore> notes_store{"notes", notes_file_name, default_note_store,
                                                  serialize_note_store, deserialize_note_store};

// Never fails (json_store.h). `path` is the full path of "canvas.json".
NoteStore open_notes_store(const std::filesystem::path& path);
[[nodiscard]] std::expected<void, StoreError> save_notes_store(const NoteStore& store,
                                                               const std::filesystem::path& path);

// Removes every note with the identifier (a damaged file may hold one twice); the lifetime counter
// and the creation log stay. True when one was removed.
bool erase_note_item(NoteStore& store, std::uint64_t id);

// Appends a note with the next identifier (next_record_id), an empty title, the text as given (empty
// and untrimmed texts included), no tag and both time stamps `now`, and counts its creation in
// lifetime_created and creation_log. Answers a copy of the note; none, adding nothing, when the largest
// identifier is already in use.
std::optional<Note> add_note_record(NoteStore& store, std::string text, std::uint64_t now);

// Set the text or the title of the first note with the identifier, as given (no trimming), and its
// updated_ts to `now`. False, changing nothing, when there is no such note.
bool set_note_item_text(NoteStore& store, std::uint64_t id, std::string text, std::uint64_t now);
bool set_note_item_title(NoteStore& store, std::uint64_t id, std::string title, std::uint64_t now);

// Sets the tag of the first note with the identifier, as given (no trimming; none removes it), and
// its updated_ts to `now` even when the tag is unchanged. False, changing nothing, when there is no
// such note.
bool set_note_item_tag(NoteStore& store, std::uint64_t id, std::optional<std::string> tag, std::uint64_t now);

}  // namespace nuvra
