/*
 * Carries out the storage code's file work with POSIX calls and answers failures as error codes
 * instead of throwing them. An atomic save uses the operations in order: create the folders,
 * create a new file, write, flush, close, rename, then flush the folder. The caller owns the
 * descriptor between creation and close, while the reading functions open and close their own. The
 * operations object keeps no state between calls.
 */
#include "core/storage/file_operations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <vector>

namespace nuvra {
namespace {

// Must be called straight after the failed call, since any later system call may overwrite errno.
[[nodiscard]] std::error_code last_error() { return {errno, std::system_category()}; }

class SystemFileOperations final : public FileOperations {
 public:
  [[nodiscard]] std::error_code create_directories(const std::filesystem::path& folder) override {
    // The missing folders, deepest first. Existing ones (links to folders included) are taken as
    // they are: only what we create is made owner-only.
    std::vector<std::filesystem::path> missing;
    // Climbs until a folder exists. For "/a/b/c" with only "/a" present, it collects "/a/b/c" and
    // "/a/b", and the reverse loop below makes "/a/b" first, as mkdir needs an existing parent.
    for (std::filesystem::path current = folder; !current.empty();) {
      struct stat status {};
      if (::stat(current.c_str(), &status) == 0) {
        if (!S_ISDIR(status.st_mode)) return std::make_error_code(std::errc::not_a_directory);
        break;
      }
      // Only a missing entry may be created. Another error, such as a denied search, says nothing
      // about whether the folder exists.
      if (errno != ENOENT) return last_error();
      missing.push_back(current);
      std::filesystem::path parent = current.parent_path();
      // The root is its own parent, so without this the climb would not end. A relative path ends
      // by becoming empty.
      if (parent == current) break;
      current = std::move(parent);
    }
    for (auto next = missing.rbegin(); next != missing.rend(); ++next) {
      if (::mkdir(next->c_str(), S_IRWXU) == 0) continue;
      if (errno != EEXIST) return last_error();
      // Made meanwhile by another thread or process; it must still be a folder.
      struct stat status {};
      if (::stat(next->c_str(), &status) != 0) return last_error();
      if (!S_ISDIR(status.st_mode)) return std::make_error_code(std::errc::not_a_directory);
    }
    return {};
  }

  [[nodiscard]] std::expected<int, std::error_code> create_new_file(
      const std::filesystem::path& file) override {
    // O_EXCL makes an existing name fail with EEXIST instead of opening it, which
    // write_file_atomic relies on to notice a leftover temporary file.
    const int descriptor =
        ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (descriptor < 0) return std::unexpected(last_error());
    return descriptor;
  }

  [[nodiscard]] std::error_code write(int file, ByteView bytes) override {
    while (!bytes.empty()) {
      const ssize_t written = ::write(file, bytes.data(), bytes.size());
      if (written < 0) {
        if (errno == EINTR) continue;
        return last_error();
      }
      // A write may take only part of the bytes: if 4 of 10 are taken, the next round offers the
      // remaining 6.
      bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return {};
  }

  [[nodiscard]] std::error_code flush_to_disk(int file) override {
    return ::fsync(file) == 0 ? std::error_code() : last_error();
  }

  [[nodiscard]] std::error_code close(int file) override {
    // After a failed close the descriptor is gone all the same; it is never closed twice.
    return ::close(file) == 0 ? std::error_code() : last_error();
  }

  [[nodiscard]] std::error_code rename(const std::filesystem::path& from,
                                       const std::filesystem::path& to) override {
    // Replaces an existing target in one step, which works only within one file system. That is
    // why the temporary file lies beside its target.
    return std::rename(from.c_str(), to.c_str()) == 0 ? std::error_code() : last_error();
  }

  [[nodiscard]] std::error_code flush_folder_to_disk(const std::filesystem::path& folder) override {
    // The renamed entry is stored in the folder, so flushing the file alone would not make the new
    // name durable.
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return last_error();
    std::error_code error;
    // Some file systems cannot sync a folder at all (EINVAL); their renames are as durable as they get.
    if (::fsync(descriptor) != 0 && errno != EINVAL) error = last_error();
    ::close(descriptor);
    return error;
  }

  [[nodiscard]] std::error_code remove(const std::filesystem::path& file) override {
    return ::unlink(file.c_str()) == 0 ? std::error_code() : last_error();
  }

  [[nodiscard]] std::expected<Bytes, std::error_code> read_file(const std::filesystem::path& file) override {
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return std::unexpected(last_error());
    struct stat status {};
    // The size only guides how much room is reserved. If it cannot be learned it counts as 0, and
    // the file is still read to its end.
    const std::uint64_t expected_size = ::fstat(descriptor, &status) == 0 && status.st_size > 0
                                            ? static_cast<std::uint64_t>(status.st_size)
                                            : 0;
    auto content = read_to_end(descriptor, expected_size, std::numeric_limits<std::uint64_t>::max());
    ::close(descriptor);
    return content;
  }

  [[nodiscard]] std::expected<Bytes, std::error_code> read_picked_file(const std::filesystem::path& file,
                                                                       std::uint64_t max_bytes) override {
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0) return std::unexpected(last_error());
    auto content = read_checked_picked_file(descriptor, max_bytes);
    ::close(descriptor);
    return content;
  }

 private:
  [[nodiscard]] static std::expected<Bytes, std::error_code> read_checked_picked_file(
      int descriptor, std::uint64_t max_bytes) {
    struct stat status {};
    // The open descriptor is examined, not the path, so the file that is checked is the one that
    // is read even if the name is replaced meanwhile.
    if (::fstat(descriptor, &status) != 0) return std::unexpected(last_error());
    if (!S_ISREG(status.st_mode)) return std::unexpected(std::make_error_code(std::errc::invalid_argument));
    const auto size = static_cast<std::uint64_t>(status.st_size);
    // Refuses an oversized file before any memory is reserved for it. A size equal to the limit is
    // accepted.
    if (size > max_bytes) return std::unexpected(std::make_error_code(std::errc::file_too_large));
    return read_to_end(descriptor, size, max_bytes);
  }

  // The rest of the open file, room made for `expected_size` bytes up front; a file that turns out
  // (or grows) larger than `max_bytes` is refused.
  [[nodiscard]] static std::expected<Bytes, std::error_code> read_to_end(int descriptor,
                                                                         std::uint64_t expected_size,
                                                                         std::uint64_t max_bytes) {
    Bytes content;
    content.reserve(static_cast<std::size_t>(std::min(expected_size, max_bytes)));
    std::uint8_t buffer[64 * 1024];
    for (;;) {
      const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
      if (count < 0) {
        if (errno == EINTR) continue;
        return std::unexpected(last_error());
      }
      if (count == 0) return content;
      // The content never exceeds max_bytes, so this subtraction cannot wrap, while adding count
      // to the size could overflow near the largest limit. With a limit of 100000 and 65536 bytes
      // held, 34464 more fit and 34465 are refused.
      if (static_cast<std::uint64_t>(count) > max_bytes - content.size()) {
        return std::unexpected(std::make_error_code(std::errc::file_too_large));
      }
      content.insert(content.end(), buffer, buffer + count);
    }
  }
};

}  // namespace

FileOperations& system_file_operations() {
  // Built at the first call, which the language makes thread-safe, and shared by all callers until
  // the program ends.
  static SystemFileOperations operations;
  return operations;
}

namespace {

// Up to `count` bytes from the start of a file, fewer when it is shorter. Reads the system interrupted
// are repeated.
[[nodiscard]] std::expected<Bytes, std::error_code> read_file_prefix(const std::filesystem::path& file,
                                                                     std::size_t count) {
  const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return std::unexpected(last_error());
  Bytes prefix(count);
  std::size_t filled = 0;
  // One read may return fewer bytes than asked for, so reading continues until the prefix is full
  // or the file ends.
  while (filled < count) {
    const ssize_t read = ::read(descriptor, prefix.data() + filled, count - filled);
    if (read < 0) {
      if (errno == EINTR) continue;
      // Saved before the close, which could change errno.
      const std::error_code error = last_error();
      ::close(descriptor);
      return std::unexpected(error);
    }
    if (read == 0) break;
    filled += static_cast<std::size_t>(read);
  }
  ::close(descriptor);
  // Drops the unfilled zero bytes of a short file, so they are not mistaken for its content.
  prefix.resize(filled);
  return prefix;
}

}  // namespace

std::expected<bool, std::error_code> file_begins_with(const std::filesystem::path& file, ByteView prefix) {
  auto start = read_file_prefix(file, prefix.size());
  if (!start) {
    if (is_missing_file_error(start.error())) return false;
    return std::unexpected(start.error());
  }
  // The lengths are compared too: a 5-byte file gives 5 bytes and cannot match an 8-byte header,
  // so it answers false and not an error.
  return std::ranges::equal(*start, prefix);
}

// Compares with the portable condition, which the system's ENOENT matches. Other failures, such as
// denied access, are not taken for absence, so callers do not treat an unreadable file as a new
// one.
bool is_missing_file_error(std::error_code error) { return error == std::errc::no_such_file_or_directory; }

}  // namespace nuvra
