#include "core/storage/data_folder.h"

#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>

#include "core/runtime/fatal.h"
#include "core/runtime/log_line.h"
#include "core/storage/legacy_data_migration.h"
#include "core/text/utf8.h"

namespace nuvra {
namespace {

std::once_flag migration_once;

// A variable that is set to a non-empty UTF-8 text.
std::optional<std::filesystem::path> environment_path(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0' || !is_well_formed_utf8(value)) return std::nullopt;
  return std::filesystem::path(value);
}

// Linux has no LOCALAPPDATA; its per-user application-data folder is XDG_DATA_HOME (an absolute
// path), by default ~/.local/share.
std::optional<std::filesystem::path> xdg_data_home() {
  if (auto folder = environment_path("XDG_DATA_HOME"); folder && folder->is_absolute()) return folder;
  if (auto home = environment_path("HOME"); home && home->is_absolute()) return *home / ".local" / "share";
  return std::nullopt;
}

std::filesystem::path temporary_folder() {
  std::error_code error;
  std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  return error ? std::filesystem::path("/tmp") : folder;
}

// Creates the folder owner-only, or accepts an existing one only when it is a real folder (not a
// link) owned by this user, taking away any access of others it still grants.
bool make_private_folder(const std::filesystem::path& folder) {
  if (::mkdir(folder.c_str(), S_IRWXU) != 0 && errno != EEXIST) return false;
  struct stat status {};
  if (::lstat(folder.c_str(), &status) != 0) return false;
  if (!S_ISDIR(status.st_mode) || status.st_uid != ::geteuid()) return false;
  if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0 && ::chmod(folder.c_str(), S_IRWXU) != 0) return false;
  return true;
}

// A fresh owner-only folder in the temporary folder, made once per process, for when the shared
// fallback folder cannot be trusted.
const std::filesystem::path& process_private_folder() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (temporary_folder() / "Nuvra-XXXXXX").native();
    if (::mkdtemp(pattern.data()) == nullptr) fatal("could not create a private data folder");
    return std::filesystem::path(pattern);
  }();
  return folder;
}

std::filesystem::path fallback_folder() {
  std::filesystem::path folder = temporary_folder() / "Nuvra";
  if (!make_private_folder(folder)) {
    write_log_line(stderr, fmt::format("[kovi] WARNING: {} is not a folder of this user's own; not using it",
                                       folder.native()));
    folder = process_private_folder();
  }
  write_log_line(
      stderr,
      fmt::format("[kovi] WARNING: could not resolve the user data directory from the environment — falling "
                  "back to {}. Settings and downloaded models will not persist.",
                  folder.native()));
  return folder;
}

}  // namespace

std::filesystem::path user_data_dir() {
  if (const auto local_app_data = environment_path("LOCALAPPDATA")) {
    std::filesystem::path folder = *local_app_data / application_identifier;
    std::call_once(migration_once, [&] { legacy_data_migration(*local_app_data, folder); });
    return folder;
  }
  if (const auto base = xdg_data_home()) return *base / application_identifier;
  return fallback_folder();
}

}  // namespace nuvra
