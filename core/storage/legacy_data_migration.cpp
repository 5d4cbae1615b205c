#include "core/storage/legacy_data_migration.h"
#include "core/runtime/log_line.h"
#include "core/storage/file_names.h"
#include "core/storage/file_operations.h"
#include "core/text/ascii_case.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>
#include <system_error>

namespace nuvra {
namespace {

namespace fs = std::filesystem;

// Program files of earlier versions and downloaded models (downloaded again where needed).
constexpr std::array<std::string_view, 5> names_never_migrated = {"bin", models_folder_name, "nuvra.exe",
                                                                  "uninstall.exe", "nuvra-app.exe"};

bool is_never_migrated(std::string_view name) {
  return std::ranges::any_of(names_never_migrated,
                             [&](std::string_view never) { return equals_ignoring_ascii_case(name, never); });
}

bool exists_without_following_links(const fs::path& path) {
  std::error_code error;
  return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

enum class Replace : bool { No, Yes };

// Copies a regular file's bytes into a file of the user's own (owner-only when created), never
// through a link at either end; `Replace::No` fails when the target exists. Descriptors are
// close-on-exec, so a program started meanwhile inherits none. Something other than a regular file
// (a FIFO, a device) is refused without waiting on it.
bool copy_regular_file(const fs::path& source, const fs::path& target, Replace replace) {
  const int from = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (from < 0) return false;
  struct stat status {};
  if (::fstat(from, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(from);
    return false;
  }
  const int to =
      ::open(target.c_str(),
             O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | (replace == Replace::Yes ? O_TRUNC : O_EXCL),
             S_IRUSR | S_IWUSR);
  if (to < 0) {
    ::close(from);
    return false;
  }
  std::uint8_t buffer[64 * 1024];
  bool copied = true;
  for (;;) {
    const ssize_t count = ::read(from, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      copied = count == 0;
      break;
    }
    if (system_file_operations().write(to, ByteView(buffer, static_cast<std::size_t>(count)))) {
      copied = false;
      break;
    }
  }
  ::close(from);
  if (::close(to) != 0) copied = false;
  return copied;
}

// Copies one entry that is not a link: a folder with everything in it, anything else as a file.
// A file copy that fails half-way (a full disk) leaves a torn file behind; when the target did not
// exist before, it is removed again. A torn copy would pass for the user's data, and the next start
// would skip it as already there instead of copying the file whole.
bool copy_entry(const fs::path& source, fs::file_type type, const fs::path& target, Replace replace) {
  if (type == fs::file_type::directory) return copy_dir_recursive(source, target);
  std::error_code error;
  const bool target_was_absent = fs::symlink_status(target, error).type() == fs::file_type::not_found;
  if (copy_regular_file(source, target, replace)) return true;
  if (target_was_absent) fs::remove(target, error);
  return false;
}

void report_not_migrated(const fs::path& source) {
  write_log_line(stderr, fmt::format("[kovi] could not migrate {}", source.native()));
}

}  // namespace

bool copy_dir_recursive(const fs::path& source, const fs::path& target) {
  std::error_code error = system_file_operations().create_directories(target);
  if (error) return false;
  fs::directory_iterator entries(source, error);
  if (error) return false;

  bool all_copied = true;
  for (; entries != fs::directory_iterator(); entries.increment(error)) {
    if (error) return false;
    const fs::file_type type = entries->symlink_status(error).type();
    if (error) {
      all_copied = false;
      continue;
    }
    // A link may lead back into its own tree, or out of the folder altogether.
    if (type == fs::file_type::symlink) continue;
    const fs::path& entry = entries->path();
    if (!copy_entry(entry, type, target / entry.filename(), Replace::Yes)) {
      all_copied = false;
    }
  }
  return !error && all_copied;
}

void legacy_data_migration(const fs::path& base, const fs::path& data_dir) {
  if (exists_without_following_links(data_dir / settings_file_name)) return;
  const fs::path legacy = base / "Nuvra";
  if (!exists_without_following_links(legacy / settings_file_name)) return;

  std::error_code error;
  fs::directory_iterator entries(legacy, error);
  if (error) return;
  if (system_file_operations().create_directories(data_dir)) return;

  std::size_t count = 0;
  bool all_copied = true;
  std::optional<fs::directory_entry> settings;  // copied last, see the header
  for (; entries != fs::directory_iterator(); entries.increment(error)) {
    if (error) break;
    const fs::file_type type = entries->symlink_status(error).type();
    if (error) {
      all_copied = false;
      error.clear();
      continue;
    }
    const fs::path& entry = entries->path();
    const std::string name = entry.filename().native();
    if (is_never_migrated(name) || type == fs::file_type::symlink) continue;
    if (name == settings_file_name) {
      settings = *entries;
      continue;
    }
    const fs::path target = data_dir / name;
    if (exists_without_following_links(target)) continue;
    if (copy_entry(entry, type, target, Replace::No)) {
      ++count;
    } else {
      all_copied = false;
      report_not_migrated(entry);
    }
  }
  if (error) all_copied = false;

  if (settings) {
    const fs::file_type type = settings->symlink_status(error).type();
    if (all_copied && !error &&
        copy_entry(settings->path(), type, data_dir / settings_file_name, Replace::No)) {
      ++count;
    } else {
      report_not_migrated(settings->path());
    }
  }
  write_log_line(stderr, fmt::format("[kovi] migrated {} item(s) from {} to {} (originals left in place)",
                                     count, legacy.native(), data_dir.native()));
}

}  // namespace nuvra
