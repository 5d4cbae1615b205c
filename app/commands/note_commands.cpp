/*
 * Answers the page's calls on notes: arguments are read first, then a note function does the work
 * on the store, and its result is written as JSON. The text and title edits share
 * read_note_change, while the tag edit reads its own fields because a tag may be absent. The edits
 * and the removal answer a bool; adding answers the new note.
 */
#include "app/commands/note_commands.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "app/commands/json_answers.h"
#include "app/records/note_records.h"
#include "core/json/json_fields.h"
#include "core/json/json_writer.h"

namespace nuvra {
namespace {

using Json = nlohmann::ordered_json;

// The arguments of the commands that change one note: its "id" and one text field.
struct NoteChange {
  std::uint64_t id = 0;
  std::string text;
};

// `text_key` names the string field, so "text" and "title" pass through the same checks. The
// result is either the filled change or the argument error, never a half-read change.
[[nodiscard]] std::expected<NoteChange, JsonError> read_note_change(const JsonNode& arguments,
                                                                    std::string_view text_key) {
  JsonRecordReader fields(arguments);
  NoteChange change;
  change.id = fields.required("id", read_u64);
  change.text = fields.required(text_key, read_string);
  return fields.finish(std::move(change));
}

}  // namespace

std::string get_notes_command(StoreHandle<NoteStore>& notes) {
  Json array = Json::array();
  // Works on a snapshot rather than on the store itself; an empty one leaves the array as [].
  for (const Note& note : snapshot_notes(notes)) array.push_back(note_json(note));
  return compact_json_answer(array);
}

std::expected<std::string, JsonError> add_note_command(StoreHandle<NoteStore>& notes, const Clock& clock,
                                                       const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  std::string text = fields.required("text", read_string);
  // The text is moved into finish and comes back inside the result, so from here on it must be
  // taken from *read.
  auto read = fields.finish(std::move(text));
  if (!read) return std::unexpected(std::move(read.error()));
  const std::optional<Note> note = create_note(notes, clock, *read);
  // No value means that no note was created, as when the store isn't initialised; the test keeps
  // *note from being read then.
  return note ? serialize_note(*note) : null_json_answer();
}

std::expected<std::string, JsonError> update_note_command(StoreHandle<NoteStore>& notes, const Clock& clock,
                                                          const JsonNode& arguments) {
  const auto change = read_note_change(arguments, "text");
  if (!change) return std::unexpected(change.error());
  return bool_json_answer(update_note(notes, clock, change->id, change->text));
}

std::expected<std::string, JsonError> set_note_title_command(StoreHandle<NoteStore>& notes,
                                                             const Clock& clock, const JsonNode& arguments) {
  const auto change = read_note_change(arguments, "title");
  if (!change) return std::unexpected(change.error());
  return bool_json_answer(set_note_title(notes, clock, change->id, change->text));
}

std::expected<std::string, JsonError> set_note_tag_command(StoreHandle<NoteStore>& notes, const Clock& clock,
                                                           const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  const std::uint64_t id = fields.required("id", read_u64);
  // A null or absent tag is a valid request to remove it, so it is no argument error; a value of
  // another type still fails at finish.
  std::optional<std::string> tag = fields.optional("tag", read_string);
  if (auto read = fields.finish(true); !read) return std::unexpected(std::move(read.error()));
  return bool_json_answer(set_note_tag(notes, clock, id, std::move(tag)));
}

std::expected<std::string, JsonError> remove_note_command(StoreHandle<NoteStore>& notes,
                                                          const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  const std::uint64_t id = fields.required("id", read_u64);
  if (auto read = fields.finish(true); !read) return std::unexpected(std::move(read.error()));
  return bool_json_answer(remove_note(notes, id));
}

}  // namespace nuvra
