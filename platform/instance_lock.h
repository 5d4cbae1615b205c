#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/clock.h"

namespace nuvra {

// Held by the one running copy of the program per data folder, for its whole life. The system lets
// go of it when the process ends, however it ends, so a crashed copy never blocks the next one.
class InstanceLock {
 public:
  InstanceLock(InstanceLock&& other) noexcept;
  InstanceLock& operator=(InstanceLock&& other) noexcept;
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  // Lets go of the lock.
  ~InstanceLock();

 private:
  friend class InstanceLockAccess;
  explicit InstanceLock(std::intptr_t handle) : handle_(handle) {}
  void release();

  std::intptr_t handle_;  // the system's handle of the open lock file; -1 once moved from
};

struct InstanceLockError {
  enum class Kind {
    Busy,    // another running copy held the lock for the whole wait
    Failed,  // the lock file could not be opened or locked
  };
  Kind kind = Kind::Failed;
  std::string text;
};

// Takes the lock of `lock_file`, creating the file (owner-only) when it is missing; its folder must
// exist. While another process holds it, tries again every 100 ms of `clock` until `wait_ms` has
// passed: a restarted program starts while the copy it replaces is still ending. The file's content
// is never read or written, and the file stays when the lock is let go.
[[nodiscard]] std::expected<InstanceLock, InstanceLockError> acquire_instance_lock(
    const std::filesystem::path& lock_file, Clock& clock, std::uint64_t wait_ms);

// The data folder's lock, its file "instance.lock" (file_names.h), waited for as acquire_instance_lock
// does; the folder is created owner-only when missing. Busy when another copy of the program runs with
// this data folder; Failed when the folder cannot be made or the lock cannot be taken at all (flock
// refused with ENOLCK on some network file systems).
[[nodiscard]] std::expected<InstanceLock, InstanceLockError> acquire_data_folder_lock(
    const std::filesystem::path& data_folder, Clock& clock, std::uint64_t wait_ms);

// acquire_data_folder_lock without waiting, the lock kept in `kept` for as long as that lives.
[[nodiscard]] std::expected<void, InstanceLockError> take_data_folder_lock(
    std::optional<InstanceLock>& kept, const std::filesystem::path& data_folder, Clock& clock);

}  // namespace nuvra
