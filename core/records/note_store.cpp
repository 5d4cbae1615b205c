/*
 * Keeps the user's notes: converts them to and from JSON, and adds, edits and removes them in
 * memory. note_json builds the one JSON form of a note, used both for the file and for the compact
 * text of serialize_note. The edit functions look a note up by identifier, report a missing one by
 * their result and leave saving to the caller. Creation is also counted apart from the notes, so
 * the totals outlive a removal.
 */
#include "core/records/note_store.h"

#include <algorithm>
#include <utility>

#include "core/json/json_fields.h"
#include "core/json/json_writer.h"
#include "core/stores/store_arithmetic.h"

namespace nuvra {
namespace {

using Json = nlohmann::ordered_json;

[[nodiscard]] std::expected<Note, JsonError> read_note(const JsonNode& node) {
  JsonRecordReader fields(node);
  Note note;
  note.id = fields.required("id", read_u64);
  note.title = fields.defaulted("title", read_string, std::string());
  note.text = fields.required("text", read_string);
  note.tag = fields.optional("tag", read_string);
  note.created_ts = fields.required("created_ts", read_u64);
  note.updated_ts = fields.required("updated_ts", read_u64);
  return fields.finish(std::move(note));
}

// The counter and the log are taken as read and never derived from the notes: a file with three
// notes but no "lifetime_created" loads with a count of 0.
[[nodiscard]] std::expected<NoteStore, JsonError> read_note_store(const JsonNode& node) {
  JsonRecordReader fields(node);
  NoteStore store;
  store.notes = fields.defaulted("notes", read_array_of(read_note), {});
  store.lifetime_created = fields.defaulted("lifetime_created", read_u64, 0);
  store.creation_log = fields.defaulted("creation_log", read_array_of(read_u64), {});
  return fields.finish(std::move(store));
}

}  // namespace

NoteStore default_note_store() { return {}; }

// An ordered_json keeps its keys in the order of insertion, so the order of these assignments is
// the order in the file. A key renamed here must be renamed in read_note too, or stored notes no
// longer load as written.
nlohmann::ordered_json note_json(const Note& note) {
  Json json = Json::object();
  json["id"] = note.id;
  json["title"] = note.title;
  json["text"] = note.text;
  json["tag"] = json_or_null(note.tag);
  json["created_ts"] = note.created_ts;
  json["updated_ts"] = note.updated_ts;
  return json;
}

// A note holds no number that the writer refuses.
std::string serialize_note(const Note& note) { return write_json_compact(note_json(note)).value(); }

std::expected<std::string, JsonError> serialize_note_store(const NoteStore& store) {
  Json notes = Json::array();
  for (const Note& note : store.notes) notes.push_back(note_json(note));
  Json json = Json::object();
  json["notes"] = std::move(notes);
  json["lifetime_created"] = store.lifetime_created;
  json["creation_log"] = Json(store.creation_log);
  return write_json_pretty(json);
}

std::expected<NoteStore, JsonError> deserialize_note_store(std::string_view text) {
  return read_json_text(text, read_note_store);
}

NoteStore open_notes_store(const std::filesystem::path& path) { return open_json_store(notes_store, path); }

std::expected<void, StoreError> save_notes_store(const NoteStore& store, const std::filesystem::path& path) {
  return save_json_store(notes_store, store, path);
}

std::optional<Note> add_note_record(NoteStore& store, std::string text, std::uint64_t now) {
  // Settled before anything is changed, so a failure leaves the notes, the counter and the log as
  // they were.
  const std::optional<std::uint64_t> id = next_record_id(store.notes);
  if (!id) return std::nullopt;
  // Filled by position: a field put between others in Note shifts these values, and the two time
  // stamps would not show it by their type.
  Note note{*id, std::string(), std::move(text), std::nullopt, now, now};
  store.notes.push_back(note);
  // The count stays at the largest value instead of wrapping to 0; the log still gets its entry.
  store.lifetime_created = saturating_add(store.lifetime_created, 1);
  store.creation_log.push_back(now);
  return note;
}

// Of two notes sharing an identifier only the first is edited, as in the title and tag setters,
// while erase_note_item removes both.
bool set_note_item_text(NoteStore& store, std::uint64_t id, std::string text, std::uint64_t now) {
  const auto note = std::ranges::find(store.notes, id, &Note::id);
  if (note == store.notes.end()) return false;
  note->text = std::move(text);
  note->updated_ts = now;
  return true;
}

bool set_note_item_title(NoteStore& store, std::uint64_t id, std::string title, std::uint64_t now) {
  const auto note = std::ranges::find(store.notes, id, &Note::id);
  if (note == store.notes.end()) return false;
  note->title = std::move(title);
  note->updated_ts = now;
  return true;
}

bool erase_note_item(NoteStore& store, std::uint64_t id) {
  return std::erase_if(store.notes, [&](const Note& note) { return note.id == id; }) > 0;
}

bool set_note_item_tag(NoteStore& store, std::uint64_t id, std::optional<std::string> tag,
                       std::uint64_t now) {
  const auto note = std::ranges::find(store.notes, id, &Note::id);
  if (note == store.notes.end()) return false;
  // Moved in whole, so none overwrites an earlier tag and the file then holds null.
  note->tag = std::move(tag);
  note->updated_ts = now;
  return true;
}

}  // namespace nuvra
