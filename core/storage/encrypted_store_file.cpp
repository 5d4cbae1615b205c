/*
 * Loads and saves a store's file as a single envelope, still accepting plain text from before
 * encryption. The first bytes decide the path: without the magic the bytes are returned as they
 * are, with it they must open under the installed key and the store's name. Every failure except a
 * missing file goes through locked_with, so the store is locked before the caller sees the result.
 */
#include "core/storage/encrypted_store_file.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "core/crypto/data_key.h"
#include "core/crypto/envelope.h"
#include "core/storage/sealed_file.h"
#include "core/storage/write_failure.h"
#include "core/stores/store_status.h"

namespace nuvra {
namespace {

constexpr std::string_view envelope_magic = "NVE";

bool begins_with_magic(ByteView bytes) {
  // The size is checked first, so that a file shorter than the magic is not read past its end.
  return bytes.size() >= envelope_magic.size() &&
         std::equal(envelope_magic.begin(), envelope_magic.end(), bytes.begin());
}

LoadedStore locked_with(std::string_view store_name, const std::string& message) {
  add_store_notice(store_name, message);
  lock_store(store_name);
  return {StoreLoadStatus::Locked, {}};
}

}  // namespace

std::expected<void, StoreError> save_store_encrypted(const std::filesystem::path& path,
                                                     std::string_view store_name, ByteView plaintext,
                                                     FileOperations& files, RandomSource& random) {
  // The header is empty because the envelope carries its own magic at the start of the file.
  return save_sealed_file(path, store_name, {}, plaintext, files, random);
}

LoadedStore load_encrypted_store(const std::filesystem::path& path, std::string_view store_name,
                                 FileOperations& files) {
  const std::optional<DataKey> key = current_data_key();

  auto bytes = files.read_file(path);
  if (!bytes) {
    if (is_missing_file_error(bytes.error())) return {StoreLoadStatus::Missing, {}};
    return locked_with(store_name, "read failed: " + os_error_text(bytes.error()));
  }
  // This comes before the key check, so plain text loads without a key. An empty file also counts
  // as plain text, not as missing.
  if (!begins_with_magic(*bytes)) return {StoreLoadStatus::LegacyPlaintext, std::move(*bytes)};

  if (!key) return locked_with(store_name, "no encryption key available");
  // The whole file is passed, magic included, since the magic belongs to the envelope.
  auto plaintext = open_envelope(*key, store_name, *bytes);
  if (!plaintext) return locked_with(store_name, envelope_error_text(plaintext.error()));
  return {StoreLoadStatus::Decrypted, std::move(*plaintext)};
}

std::expected<bool, std::error_code> is_encrypted_store_file(const std::filesystem::path& path) {
  return file_begins_with(path, as_byte_view(envelope_magic));
}

}  // namespace nuvra
