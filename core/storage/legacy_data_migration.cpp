#include "core/storage/legacy_data_migration.h"
#include "core/runtime/log_line.h"
#include "core/storage/file_names.h"
#include "core/text/ascii_case.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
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

// Copies one entry that is not a link: a folder with everything in it, anything else as a file.
// A file copy that fails half-way (a full disk) leaves a torn file behind; when the target did not
// exist before, it is removed again. A torn copy would pass for the user's data, and the next start
// would skip it as already there instead of copying the file whole.
bool copy_entry(const fs::path& source, fs::file_type type, const fs::path& target,
                fs::copy_options options) {
  if (type == fs::file_type::directory) return copy_dir_recursive(source, target);
  std::error_code error;
  const bool target_was_absent = fs::symlink_status(target, error).type() == fs::file_type::not_found;
  if (fs::copy_file(source, target, options, error) && !error) return true;
  if (target_was_absent) fs::remove(target, error);
  return false;
}

void report_not_migrated(const fs::path& source) {
  write_log_line(stderr, fmt::format("[kovi] could not migrate {}", source.native()));
}

}  // namespace

bool copy_dir_recursive(const fs::path& source, const fs::path& target) {
  std::error_code error;
  fs::create_directories(target, error);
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
    if (!copy_entry(entry, type, target / entry.filename(), fs::copy_options::overwrite_existing)) {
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
  fs::create_directories(data_dir, error);
  if (error) return;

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
    if (copy_entry(entry, type, target, fs::copy_options::none)) {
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
        copy_entry(settings->path(), type, data_dir / settings_file_name, fs::copy_options::none)) {
      ++count;
    } else {
      report_not_migrated(settings->path());
    }
  }
  write_log_line(stderr, fmt::format("[kovi] migrated {} item(s) from {} to {} (originals left in place)",
                                     count, legacy.native(), data_dir.native()));
}

}  // namespace nuvra
