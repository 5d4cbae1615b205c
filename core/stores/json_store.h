#pragma once

// The one way every JSON store is opened and saved. A store describes itself once with a JsonStore
// and gets its open and save operations from the two templates below, one call each:
//
//   inline constexpr JsonStore<NoteStore> notes_store{
//       "notes", "canvas.json", default_note_store, serialize_note_store, deserialize_note_store};
//
//   NoteStore open_notes_store(const std::filesystem::path& path) {
//     return open_json_store(notes_store, path);
//   }
//   std::expected<void, StoreError> save_notes_store(const NoteStore& store,
//                                                    const std::filesystem::path& path) {
//     return save_json_store(notes_store, store, path);
//   }
//
// and its process-wide handle is a StoreHandle<NoteStore> over the same description (store_handle.h).
// A store that does more at open (builds an index, migrates an older file) does it on the record
// that open_json_store answers.

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "core/crypto/bytes.h"
#include "core/crypto/random_source.h"
#include "core/json/json_error.h"
#include "core/storage/encrypted_store_file.h"
#include "core/storage/file_operations.h"
#include "core/stores/store_error.h"

namespace nuvra {

template <class Record>
struct JsonStore {
  // The envelope identity and the name in the locked and notice sets: "notes".
  std::string_view name;
  // The file's name in the data folder: "canvas.json".
  std::string_view file_name;
  // The record a missing, locked or unparsable file opens with.
  Record (*default_record)();
  // The stored JSON text (pretty-printed, json_writer.h) and its strict reader.
  std::expected<std::string, JsonError> (*serialize)(const Record& record);
  std::expected<Record, JsonError> (*deserialize)(std::string_view text);
};

// Records the notice "could not parse stored data: {error}" and locks the store, so that content the
// program cannot read is never replaced by the defaults before the user chooses to reset it.
void lock_unparsable_store(std::string_view store_name, const JsonError& error);

// Opens a store from its file; never fails:
// - missing, or locked by the load: the default record;
// - decrypted: the parsed record; text that does not parse locks the store (with a notice) and
//   gives the default record;
// - legacy plain text: parsed the same way, and a record that parses is sealed back at once (the
//   outcome of that save speaks through the store's notices only). An empty legacy file holds
//   nothing to protect: it gives the default record, unlocked and not re-saved.
template <class Record>
Record open_json_store(const JsonStore<Record>& store, const std::filesystem::path& path,
                       FileOperations& files = system_file_operations()) {
  LoadedStore loaded = load_encrypted_store(path, store.name, files);
  if (loaded.status == StoreLoadStatus::Missing || loaded.status == StoreLoadStatus::Locked) {
    return store.default_record();
  }
  const bool legacy = loaded.status == StoreLoadStatus::LegacyPlaintext;
  if (legacy && loaded.content.empty()) return store.default_record();

  auto record = store.deserialize(as_text_view(loaded.content));
  if (!record) {
    lock_unparsable_store(store.name, record.error());
    return store.default_record();
  }
  if (legacy) {
    if (auto text = store.serialize(*record)) {
      (void)save_store_encrypted(path, store.name, as_byte_view(*text), files);
    }
  }
  return std::move(*record);
}

// Serialises the record and saves it sealed (save_store_encrypted). A record that cannot be
// serialised writes nothing.
template <class Record>
[[nodiscard]] std::expected<void, StoreError> save_json_store(
    const JsonStore<Record>& store, const Record& record, const std::filesystem::path& path,
    FileOperations& files = system_file_operations(), RandomSource& random = system_random_source()) {
  auto text = store.serialize(record);
  if (!text) return std::unexpected(StoreError::unserializable(text.error()));
  return save_store_encrypted(path, store.name, as_byte_view(*text), files, random);
}

}  // namespace nuvra
