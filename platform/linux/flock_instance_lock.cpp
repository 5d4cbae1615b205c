// The instance lock as flock(2) on the lock file: the lock belongs to the open file description, so
// it lasts while the descriptor is open, a child never inherits it (close-on-exec), and the kernel
// drops it when the process ends.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

#include "core/storage/file_names.h"
#include "core/storage/file_operations.h"
#include "platform/instance_lock.h"

namespace nuvra {

namespace {

constexpr std::uint64_t retry_period_ms = 100;

std::string error_text(int error) { return std::generic_category().message(error); }

}  // namespace

class InstanceLockAccess {
 public:
  static InstanceLock make(int descriptor) { return InstanceLock(descriptor); }
};

InstanceLock::InstanceLock(InstanceLock&& other) noexcept : handle_(std::exchange(other.handle_, -1)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
  if (this != &other) {
    release();
    handle_ = std::exchange(other.handle_, -1);
  }
  return *this;
}

InstanceLock::~InstanceLock() { release(); }

// Closing the only descriptor of the open file description unlocks it.
void InstanceLock::release() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
  handle_ = -1;
}

std::expected<InstanceLock, InstanceLockError> acquire_instance_lock(const std::filesystem::path& lock_file,
                                                                     Clock& clock, std::uint64_t wait_ms) {
  int descriptor = -1;
  do {
    descriptor = ::open(lock_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) {
    const int error = errno;
    return std::unexpected(InstanceLockError{InstanceLockError::Kind::Failed,
                                             "cannot open " + lock_file.native() + ": " + error_text(error)});
  }
  InstanceLock lock = InstanceLockAccess::make(descriptor);

  const std::uint64_t start_ms = clock.monotonic_ms();
  for (;;) {
    if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) return lock;
    const int error = errno;
    if (error == EINTR) continue;
    if (error != EWOULDBLOCK) {
      return std::unexpected(InstanceLockError{
          InstanceLockError::Kind::Failed, "cannot lock " + lock_file.native() + ": " + error_text(error)});
    }
    const std::uint64_t waited_ms = clock.monotonic_ms() - start_ms;
    if (waited_ms >= wait_ms) break;
    clock.sleep_ms(std::min(retry_period_ms, wait_ms - waited_ms));
  }
  return std::unexpected(InstanceLockError{
      InstanceLockError::Kind::Busy, "another copy of Nuvra is already running with this data folder (" +
                                         lock_file.native() + " is locked)"});
}

std::expected<InstanceLock, InstanceLockError> acquire_data_folder_lock(
    const std::filesystem::path& data_folder, Clock& clock, std::uint64_t wait_ms) {
  if (const std::error_code error = system_file_operations().create_directories(data_folder))
    return std::unexpected(
        InstanceLockError{InstanceLockError::Kind::Failed, data_folder.native() + ": " + error.message()});
  return acquire_instance_lock(data_folder / instance_lock_file_name, clock, wait_ms);
}

std::expected<void, InstanceLockError> take_data_folder_lock(std::optional<InstanceLock>& kept,
                                                             const std::filesystem::path& data_folder,
                                                             Clock& clock) {
  auto lock = acquire_data_folder_lock(data_folder, clock, 0);
  if (!lock) return std::unexpected(std::move(lock.error()));
  kept.emplace(std::move(*lock));
  return {};
}

}  // namespace nuvra
