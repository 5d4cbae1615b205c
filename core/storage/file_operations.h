#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <system_error>

#include "core/crypto/bytes.h"

namespace nuvra {

// The file-system steps that stored files are written and read with. The program uses the system's
// implementation only; tests put a double in its place that fails at a chosen step, to show that a
// failure anywhere in a write leaves the previous file intact and is reported.
class FileOperations {
 public:
  virtual ~FileOperations() = default;

  // Creates the folder and every missing ancestor, each owner-only (they hold the user's data); an
  // existing folder is no error and keeps its permissions.
  [[nodiscard]] virtual std::error_code create_directories(const std::filesystem::path& folder) = 0;
  // Creates a file that must not exist yet, owner-only, without following a link in its place, and
  // opens it for writing. Answers the open file's descriptor.
  [[nodiscard]] virtual std::expected<int, std::error_code> create_new_file(
      const std::filesystem::path& file) = 0;
  // Writes all of the bytes.
  [[nodiscard]] virtual std::error_code write(int file, ByteView bytes) = 0;
  // Flushes the file's content to the storage device.
  [[nodiscard]] virtual std::error_code flush_to_disk(int file) = 0;
  [[nodiscard]] virtual std::error_code close(int file) = 0;
  // Renames `from` onto `to`, replacing a file already there, in one step.
  [[nodiscard]] virtual std::error_code rename(const std::filesystem::path& from,
                                               const std::filesystem::path& to) = 0;
  // Flushes the folder's entries, so that a rename in it survives a power loss.
  [[nodiscard]] virtual std::error_code flush_folder_to_disk(const std::filesystem::path& folder) = 0;
  [[nodiscard]] virtual std::error_code remove(const std::filesystem::path& file) = 0;
  // The whole content of a file; a missing file answers std::errc::no_such_file_or_directory.
  [[nodiscard]] virtual std::expected<Bytes, std::error_code> read_file(
      const std::filesystem::path& file) = 0;
  // The whole content of a file the user picked, opened once and checked before a byte is read: what
  // is not a regular file (a folder, a FIFO that would block the reader for ever, a device) answers
  // std::errc::invalid_argument, and a file of more than `max_bytes` (also one that grows past it while
  // it is read) std::errc::file_too_large, without reading it.
  [[nodiscard]] virtual std::expected<Bytes, std::error_code> read_picked_file(
      const std::filesystem::path& file, std::uint64_t max_bytes) = 0;
};

// The POSIX implementation, shared by every thread (it keeps no state).
FileOperations& system_file_operations();

// Whether a file begins with `prefix`: false when it is shorter or does not exist; any other failure
// to open or read it is the error.
[[nodiscard]] std::expected<bool, std::error_code> file_begins_with(const std::filesystem::path& file,
                                                                    ByteView prefix);

// Whether a read or open failed only because the file (or a folder on its way) does not exist.
bool is_missing_file_error(std::error_code error);

}  // namespace nuvra
