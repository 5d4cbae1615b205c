#include "core/storage/atomic_file_write.h"

#include <fmt/format.h>
#include <unistd.h>

#include <atomic>

#include "core/text/utf8.h"

namespace nuvra {
namespace {

// One counter for every atomic write of the process, so that two writers in one folder never share a
// temporary file.
std::atomic<std::uint64_t> temporary_file_counter{0};

std::unexpected<WriteError> failure(std::error_code error) {
  return std::unexpected(WriteError::from_os(error));
}

}  // namespace

std::string atomic_temporary_file_name(const std::filesystem::path& target, std::uint64_t process_id,
                                       std::uint64_t counter) {
  std::string name = target.filename().native();
  if (name.empty() || !is_well_formed_utf8(name)) name = "nuvra-store";
  return fmt::format(".{}.tmp-{}-{}", name, process_id, counter);
}

std::expected<void, WriteError> write_file_atomic(const std::filesystem::path& path, ByteView bytes,
                                                  FileOperations& files) {
  const std::filesystem::path folder = path.parent_path();
  if (!folder.empty()) {
    if (const std::error_code error = files.create_directories(folder)) return failure(error);
  }

  const std::uint64_t counter = temporary_file_counter.fetch_add(1, std::memory_order_relaxed);
  const std::filesystem::path temporary =
      folder / atomic_temporary_file_name(path, static_cast<std::uint64_t>(::getpid()), counter);

  auto created = files.create_new_file(temporary);
  if (!created && created.error() == std::errc::file_exists) {
    // No running writer shares this name (process ids and the counter are unique among them), so what
    // is there was left by a writer that died mid-save, possibly a launch with the same process id. It
    // is removed (a link goes, not what it leads to) and the file created afresh, never through it. A
    // removal that fails shows in the creation that follows.
    (void)files.remove(temporary);
    created = files.create_new_file(temporary);
  }
  // Nothing of ours to remove: the name could not be made ours.
  if (!created) return failure(created.error());

  const int file = *created;
  std::error_code error = files.write(file, bytes);
  if (!error) error = files.flush_to_disk(file);
  if (error) {
    (void)files.close(file);  // the write's own error is the one to report
  } else {
    error = files.close(file);
  }
  if (!error) error = files.rename(temporary, path);
  if (error) {
    (void)files.remove(temporary);  // best effort: the failure reported is the one that stopped the save
    return failure(error);
  }

  if (const std::error_code synced = files.flush_folder_to_disk(folder.empty() ? "." : folder)) {
    return failure(synced);
  }
  return {};
}

}  // namespace nuvra
