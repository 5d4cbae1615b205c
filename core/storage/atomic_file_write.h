#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

#include "core/crypto/bytes.h"
#include "core/storage/file_operations.h"
#include "core/storage/write_failure.h"

namespace nuvra {

// Replaces the file at `path` with `bytes` so that the path always holds either the old content or
// the new one, whole:
//   1. the parent folder is created with its ancestors;
//   2. the bytes go to a new temporary file beside the target (created exclusively, owner-only,
//      never through a link; a leftover of a writer that died under the same name is removed
//      first), which is flushed to disk and closed;
//   3. the temporary file is renamed over the target and the folder is flushed to disk.
// A failure in any step answers that step's error and removes the temporary file; until the rename,
// the target is untouched.
[[nodiscard]] std::expected<void, WriteError> write_file_atomic(
    const std::filesystem::path& path, ByteView bytes, FileOperations& files = system_file_operations());

// The temporary file's name for a target: ".{file name}.tmp-{process id}-{counter}", with
// "nuvra-store" standing in for a file name that is missing or not UTF-8.
std::string atomic_temporary_file_name(const std::filesystem::path& target, std::uint64_t process_id,
                                       std::uint64_t counter);

}  // namespace nuvra
