/*
 * Edits the notes through the store handle and turns the text of a scratch pad file into a note
 * when the store is opened. Each edit hands a record function to change_and_save, reading the
 * clock inside the lambda where a time is needed. Opening imports only if no notes file existed
 * beforehand. The import deletes the scratch pad file only after the notes were saved, so a
 * failure on the way leaves the text where it was.
 */
#include "app/records/note_records.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "app/records/record_change.h"
#include "core/json/strict_json.h"
#include "core/runtime/log_line.h"
#include "core/storage/file_names.h"
#include "core/text/white_space_text.h"

namespace nuvra {
namespace {

// The scratch pad's note text, when the file holds one worth importing.
std::optional<std::string> scratchpad_text(std::string_view content) {
  auto document = parse_strict_json(content);
  if (!document || !document->is_object()) return std::nullopt;
  const auto text = document->find("text");
  if (text == document->end() || !text->is_string()) return std::nullopt;
  std::string value = text->get<std::string>();
  // Trimming serves the test alone: a text of two spaces gives none, while " milk " is returned
  // with its spaces.
  if (trim_white_space(value).empty()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<Note> create_note(StoreHandle<NoteStore>& notes, const Clock& clock, std::string_view text) {
  std::optional<Note> note;
  change_and_save(notes, [&](NoteStore& store) {
    note = add_note_record(store, std::string(text), clock.unix_seconds());
    // The note leaves through the captured variable, as the bool only says whether there is
    // something to save. If the lambda does not run, `note` stays empty.
    return note.has_value();
  });
  return note;
}

std::vector<Note> snapshot_notes(StoreHandle<NoteStore>& notes) {
  return notes.read([](const NoteStore& store) { return store.notes; }).value_or(std::vector<Note>());
}

bool update_note(StoreHandle<NoteStore>& notes, const Clock& clock, std::uint64_t id, std::string_view text) {
  return change_and_save(notes, [&](NoteStore& store) {
    return set_note_item_text(store, id, std::string(text), clock.unix_seconds());
  });
}

bool set_note_title(StoreHandle<NoteStore>& notes, const Clock& clock, std::uint64_t id,
                    std::string_view title) {
  return change_and_save(notes, [&](NoteStore& store) {
    return set_note_item_title(store, id, std::string(title), clock.unix_seconds());
  });
}

bool set_note_tag(StoreHandle<NoteStore>& notes, const Clock& clock, std::uint64_t id,
                  std::optional<std::string> tag) {
  return change_and_save(notes, [&](NoteStore& store) {
    // The tag is moved from, so this lambda must not run twice: a second run would store whatever
    // the move left behind.
    return set_note_item_tag(store, id, std::move(tag), clock.unix_seconds());
  });
}

bool remove_note(StoreHandle<NoteStore>& notes, std::uint64_t id) {
  return change_and_save(notes, [&](NoteStore& store) { return erase_note_item(store, id); });
}

void open_notes_with_scratchpad_import(StoreHandle<NoteStore>& notes, const Clock& clock,
                                       FileOperations& files, std::FILE* log) {
  const std::filesystem::path path = notes.data_folder() / notes_file_name;
  std::error_code error;
  // Asked before the store is opened, so the answer describes the file as it was found, whatever
  // opening does to it.
  const bool existed = std::filesystem::exists(path, error);
  notes.fill(open_notes_store(path));
  // Checked after the fill, so the notes are usable even when the check failed. `exists` answers
  // false on an error, so without this return an unknown state would pass for a missing file and
  // start the import.
  if (error) {
    write_log_line(log, fmt::format("[kovi] could not tell whether {} exists ({}); {} not imported",
                                    notes_file_name, error.message(), legacy_scratchpad_file_name));
    return;
  }
  if (!existed) import_legacy_scratchpad(notes, clock, files, log);
}

void import_legacy_scratchpad(StoreHandle<NoteStore>& notes, const Clock& clock, FileOperations& files,
                              std::FILE* log) {
  const std::filesystem::path path = notes.data_folder() / legacy_scratchpad_file_name;
  const auto content = files.read_file(path);
  if (!content) {
    // A missing scratch pad is an ordinary case and stays silent; other read errors are logged.
    if (!is_missing_file_error(content.error())) {
      write_log_line(log, fmt::format("[kovi] could not read {}: {}", legacy_scratchpad_file_name,
                                      content.error().message()));
    }
    return;
  }
  std::optional<std::string> text = scratchpad_text(as_text_view(*content));
  if (!text) {
    write_log_line(
        log, fmt::format("[kovi] {} holds no text to import; left as it is", legacy_scratchpad_file_name));
    return;
  }

  // Taken only after the file was read and parsed, then held through the add, the save and the
  // deletion. With an unfilled handle the file stays untouched.
  auto access = notes.access();
  if (!access) return;
  // Read before the text is moved into the store, since its size cannot be relied on afterwards.
  const std::size_t length = text->size();
  const std::optional<Note> note = add_note_record(access->record(), std::move(*text), clock.unix_seconds());
  if (!note) return;
  // The note is already in memory at this point, but deleting the file now would lose the text if
  // the program ended before a later save succeeded.
  if (auto saved = access->save(); !saved) {
    write_log_line(log,
                   fmt::format("[kovi] imported {} as note {} ({} bytes) but could not save the notes ({}); "
                               "the file is kept",
                               legacy_scratchpad_file_name, note->id, length, saved.error().text));
    return;
  }
  write_log_line(log, fmt::format("[kovi] imported {} as note {} ({} bytes)", legacy_scratchpad_file_name,
                                  note->id, length));
  // A failed deletion is only logged: the note is saved, and the next open skips the import
  // because it finds the notes file.
  if (const std::error_code removed = files.remove(path)) {
    write_log_line(log, fmt::format("[kovi] could not delete {} after importing it: {}",
                                    legacy_scratchpad_file_name, removed.message()));
  }
}

}  // namespace nuvra
