#pragma once

#include <expected>
#include <string>

#include "core/json/json_error.h"
#include "core/json/json_node.h"
#include "core/records/note_store.h"
#include "core/stores/store_handle.h"
#include "platform/clock.h"

namespace nuvra {

// The hub's notes commands (note_records.h). Each answers the JSON text of its reply; the arguments
// are read by key from the call's arguments object, and a missing or mistyped one is the argument
// error, with nothing changed. While the store is not initialised the list is empty, add_note answers
// null and the others false.

// A note's UI form: {"id","title","text","tag","created_ts","updated_ts"}, the tag null when there is
// none (serialize_note, note_store.h).

// Every note in stored order, in the UI form.
std::string get_notes_command(StoreHandle<NoteStore>& notes);
// `text` string: the new note in the UI form, or null.
[[nodiscard]] std::expected<std::string, JsonError> add_note_command(StoreHandle<NoteStore>& notes,
                                                                     const Clock& clock,
                                                                     const JsonNode& arguments);
// `id`, `text` string: whether the note exists.
[[nodiscard]] std::expected<std::string, JsonError> update_note_command(StoreHandle<NoteStore>& notes,
                                                                        const Clock& clock,
                                                                        const JsonNode& arguments);
// `id`, `title` string: whether the note exists.
[[nodiscard]] std::expected<std::string, JsonError> set_note_title_command(StoreHandle<NoteStore>& notes,
                                                                           const Clock& clock,
                                                                           const JsonNode& arguments);
// `id`, `tag` string, or null or absent to remove the tag: whether the note exists.
[[nodiscard]] std::expected<std::string, JsonError> set_note_tag_command(StoreHandle<NoteStore>& notes,
                                                                         const Clock& clock,
                                                                         const JsonNode& arguments);
// `id`: whether a note was removed.
[[nodiscard]] std::expected<std::string, JsonError> remove_note_command(StoreHandle<NoteStore>& notes,
                                                                        const JsonNode& arguments);

}  // namespace nuvra
