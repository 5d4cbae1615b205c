#pragma once

#include <expected>
#include <filesystem>
#include <string_view>

#include "core/crypto/bytes.h"
#include "core/crypto/random_source.h"
#include "core/storage/file_operations.h"
#include "core/stores/store_error.h"

namespace nuvra {

// The save that store files and stored binary files share. `identity` is at once the envelope
// identity and the name in the locked and notice sets:
//   1. a locked identity is refused with no notice and the file untouched;
//   2. without a data key: notice "encryption key unavailable — change not persisted";
//   3. a seal failure: notice "encrypt failed: {error}";
//   4. `prefix` followed by the envelope is written atomically; a write failure replaces the
//      identity's earlier write-failure notice with the new one;
//   5. success clears every notice of the identity: the file is whole again.
[[nodiscard]] std::expected<void, StoreError> save_sealed_file(const std::filesystem::path& path,
                                                               std::string_view identity, ByteView prefix,
                                                               ByteView plaintext, FileOperations& files,
                                                               RandomSource& random);

}  // namespace nuvra
