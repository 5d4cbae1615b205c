#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "core/crypto/bytes.h"
#include "core/crypto/data_key.h"
#include "core/crypto/random_source.h"
#include "core/storage/file_operations.h"
#include "core/stores/store_error.h"

namespace nuvra {

// A stored document, template or recording: the 8-byte header, then the envelope of the file's
// content sealed under the file's identity ("document/{id}", "template/{id}", "recording/{name}"),
// which is also the file's name in the locked and notice sets. Earlier versions stored the content
// plain; such a file is encrypted in place the first time it is loaded.
inline constexpr std::array<std::uint8_t, 8> raw_file_header = {0x00, 'N', 'V', 'E', 'R', 'A', 'W', 0x00};

enum class RawFileLoadStatus : std::uint8_t {
  Missing,             // the file does not exist
  Decrypted,           // the header was there and the envelope opened
  PlaintextUnchanged,  // a plain file that stays plain: encrypting it was refused or failed
  PlaintextMigrated,   // a plain file that has just been rewritten encrypted
  Failed,              // the content cannot be given; a notice says why
};

struct LoadedRawFile {
  RawFileLoadStatus status;
  Bytes content;  // for Decrypted and the two Plaintext results
};

// Seals the content under the identity and writes the header and the envelope atomically, recording
// and clearing the identity's notices like a store save (sealed_file.h).
[[nodiscard]] std::expected<void, StoreError> save_raw_file(const std::filesystem::path& path,
                                                            std::string_view identity, ByteView content,
                                                            FileOperations& files = system_file_operations(),
                                                            RandomSource& random = system_random_source());

// Reads a stored file. `expect_encrypted` is true when the caller's record says EncryptedV1: a plain
// file then is damage, not an earlier version's file, and is refused. When the result is
// PlaintextMigrated the owner records EncryptedV1 for the file and saves its store.
LoadedRawFile load_raw_file(const std::filesystem::path& path, std::string_view identity,
                            bool expect_encrypted, FileOperations& files = system_file_operations(),
                            RandomSource& random = system_random_source());

// Whether the file begins with the header. A missing file or one shorter than the header is not
// encrypted; any other failure to read it is answered as the error.
[[nodiscard]] std::expected<bool, std::error_code> is_encrypted_raw_file(const std::filesystem::path& path);

// What a stored file's bytes hold, decided without touching any file or shared set: load_raw_file
// acts on it.
struct OpenedRawFile {
  enum Kind : std::uint8_t {
    Encrypted,  // the header and an envelope that opened; content is the plaintext
    Plain,      // no header; content is the bytes as they are
    Refused,    // notice says why; the identity is to be locked
  };
  Kind kind;
  Bytes content;
  std::string notice;
};
OpenedRawFile open_raw_file_bytes(Bytes bytes, std::string_view identity, const std::optional<DataKey>& key,
                                  bool expect_encrypted);

}  // namespace nuvra
