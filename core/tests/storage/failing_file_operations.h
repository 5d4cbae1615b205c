/*
 * Wraps the real file operations so that a test can make one step of a longer write or read fail.
 * The overrides that have a step compare it with the one given at construction: on a match they
 * return the chosen error, otherwise they forward to the system's operations on the real disk. The
 * failure repeats on every call, since nothing counts or resets it. Removing a file has no step,
 * so cleanup after a failure still acts on real files.
 */
#pragma once

#include <filesystem>
#include <system_error>
#include <vector>

#include "core/storage/file_operations.h"

namespace nuvra::test {

// The system's file operations, except that one chosen step fails with a chosen error. Records the
// files it was asked to create, so tests can see the temporary names.
class FailingFileOperations final : public FileOperations {
 public:
  enum class Step { None, CreateFolder, Open, Write, Flush, Close, Rename, FlushFolder, Read };

  // With the defaults no step matches, because no override asks about None; the object then only
  // records and forwards.
  explicit FailingFileOperations(Step failing = Step::None, std::errc error = std::errc::io_error)
      : failing_(failing), error_(std::make_error_code(error)) {}

  std::vector<std::filesystem::path> created;

  [[nodiscard]] std::error_code create_directories(const std::filesystem::path& folder) override {
    return fails(Step::CreateFolder) ? error_ : system().create_directories(folder);
  }
  [[nodiscard]] std::expected<int, std::error_code> create_new_file(
      const std::filesystem::path& file) override {
    // Recorded before the failure check, so a name whose creation is refused is listed too.
    created.push_back(file);
    if (fails(Step::Open)) return std::unexpected(error_);
    return system().create_new_file(file);
  }
  [[nodiscard]] std::error_code write(int file, ByteView bytes) override {
    // Half is rounded down: of 5 bytes 2 reach the file before the error, of 1 byte none.
    if (!fails(Step::Write)) return system().write(file, bytes);
    // A write that stops half-way, as on a full disk.
    (void)system().write(file, bytes.first(bytes.size() / 2));
    return error_;
  }
  [[nodiscard]] std::error_code flush_to_disk(int file) override {
    return fails(Step::Flush) ? error_ : system().flush_to_disk(file);
  }
  [[nodiscard]] std::error_code close(int file) override {
    // The file is really closed even when this step is to fail, so a simulated failure leaks no
    // descriptor.
    const std::error_code closed = system().close(file);
    return fails(Step::Close) ? error_ : closed;
  }
  [[nodiscard]] std::error_code rename(const std::filesystem::path& from,
                                       const std::filesystem::path& to) override {
    return fails(Step::Rename) ? error_ : system().rename(from, to);
  }
  [[nodiscard]] std::error_code flush_folder_to_disk(const std::filesystem::path& folder) override {
    return fails(Step::FlushFolder) ? error_ : system().flush_folder_to_disk(folder);
  }
  [[nodiscard]] std::error_code remove(const std::filesystem::path& file) override {
    return system().remove(file);
  }
  [[nodiscard]] std::expected<Bytes, std::error_code> read_file(const std::filesystem::path& file) override {
    if (fails(Step::Read)) return std::unexpected(error_);
    return system().read_file(file);
  }
  // Shares the Read step with read_file, so the two fail together.
  [[nodiscard]] std::expected<Bytes, std::error_code> read_picked_file(const std::filesystem::path& file,
                                                                       std::uint64_t max_bytes) override {
    if (fails(Step::Read)) return std::unexpected(error_);
    return system().read_picked_file(file, max_bytes);
  }

 private:
  static FileOperations& system() { return system_file_operations(); }
  bool fails(Step step) const { return step == failing_; }

  Step failing_;
  std::error_code error_;
};

}  // namespace nuvra::test
