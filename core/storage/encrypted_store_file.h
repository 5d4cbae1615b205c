#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "core/crypto/bytes.h"
#include "core/crypto/random_source.h"
#include "core/storage/file_operations.h"
#include "core/stores/store_error.h"

namespace nuvra {

// A JSON store's file in the data folder: the envelope of the store's JSON text sealed under the
// store's name ("notes" for "canvas.json"), or, as earlier versions left it, the plain JSON text.
// Only the sealed form is ever written. json_store.h builds every store's open and save on these.

enum class StoreLoadStatus : std::uint8_t {
  Missing,          // there is no file
  Decrypted,        // the envelope opened; content is the plaintext
  LegacyPlaintext,  // the file does not begin with "NVE"; content is the file's bytes
  Locked,           // the file could not be read, or begins with "NVE" but no key is installed or the
                    // envelope was refused: a notice was recorded and the store locked
};

struct LoadedStore {
  StoreLoadStatus status;
  Bytes content;
};

// Seals the plaintext under the store's name and replaces the file atomically, recording and
// clearing the store's notices (sealed_file.h). A locked store is refused with the file untouched.
[[nodiscard]] std::expected<void, StoreError> save_store_encrypted(
    const std::filesystem::path& path, std::string_view store_name, ByteView plaintext,
    FileOperations& files = system_file_operations(), RandomSource& random = system_random_source());

// Reads the store's file. A file that exists but cannot be read is locked with the notice
// "read failed: {error}", so that no save replaces data that may still be there.
LoadedStore load_encrypted_store(const std::filesystem::path& path, std::string_view store_name,
                                 FileOperations& files = system_file_operations());

// Whether the file begins with "NVE" (the version byte is not looked at). A missing or shorter file
// is not encrypted; any other failure to read it is answered as the error. Start-up asks this before
// it creates a data key.
[[nodiscard]] std::expected<bool, std::error_code> is_encrypted_store_file(const std::filesystem::path& path);

}  // namespace nuvra
