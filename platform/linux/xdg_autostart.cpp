#include "platform/linux/xdg_autostart.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <system_error>
#include <utility>

#include "core/crypto/bytes.h"
#include "core/storage/atomic_file_write.h"
#include "core/storage/file_operations.h"
#include "core/storage/write_failure.h"
#include "core/text/utf8.h"
#include "platform/process_launcher.h"

namespace nuvra {

namespace {

constexpr std::string_view main_group = "[Desktop Entry]";

std::filesystem::path absolute_or_empty(const char* value) {
  if (value == nullptr) return {};
  std::filesystem::path path(value);
  return path.is_absolute() ? path : std::filesystem::path();
}

// A line's text without the blanks around it.
std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// The value of `key` on this line of a desktop entry, which allows blanks around the "=".
std::optional<std::string_view> value_of(std::string_view line, std::string_view key) {
  line = trimmed(line);
  if (!line.starts_with(key)) return std::nullopt;
  line.remove_prefix(key.size());
  const auto equals = line.find_first_not_of(" \t");
  if (equals == std::string_view::npos || line[equals] != '=') return std::nullopt;
  return trimmed(line.substr(equals + 1));
}

// Whether the session starts exactly this Exec value at login: the main group names it and has not
// been switched off. The desktops' startup settings switch an entry off in the user's own copy, with
// Hidden=true (which the autostart mechanism must ignore the file for) or, on GNOME,
// X-GNOME-Autostart-enabled=false; such an entry starts nothing.
bool starts_exec_value(std::string_view text, std::string_view exec_value) {
  bool in_main_group = false;
  bool names_exec = false;
  bool switched_off = false;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (trimmed(line).starts_with('[')) {
      in_main_group = trimmed(line) == main_group;
      continue;
    }
    if (!in_main_group) continue;
    if (const auto value = value_of(line, "Exec"); value && *value == exec_value) names_exec = true;
    if (const auto value = value_of(line, "Hidden"); value && *value == "true") switched_off = true;
    if (const auto value = value_of(line, "X-GNOME-Autostart-enabled"); value && *value == "false")
      switched_off = true;
  }
  return names_exec && !switched_off;
}

}  // namespace

std::expected<std::string, std::string> desktop_entry_exec_value(const std::filesystem::path& executable) {
  const std::string& path = executable.native();
  if (!executable.is_absolute()) return std::unexpected("the program's path is not absolute: " + path);
  if (!is_well_formed_utf8(path)) return std::unexpected(std::string("the program's path is not UTF-8 text"));

  // The argument as the Exec key's own quoting rule writes it.
  std::string quoted = "\"";
  for (const char c : path) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
  }
  quoted += '"';

  // Then a literal percent sign, which would start a field code, and the escapes of any string value.
  std::string value;
  for (const char c : quoted) {
    switch (c) {
      case '%': value += "%%"; break;
      case '\\': value += "\\\\"; break;
      case '\n': value += "\\n"; break;
      case '\t': value += "\\t"; break;
      case '\r': value += "\\r"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
          return std::unexpected(std::string("the program's path holds a control character"));
        value += c;
    }
  }
  return value;
}

std::expected<std::string, std::string> autostart_entry_text(const std::filesystem::path& executable) {
  auto exec_value = desktop_entry_exec_value(executable);
  if (!exec_value) return std::unexpected(std::move(exec_value.error()));
  return fmt::format(
      "{}\n"
      "Type=Application\n"
      "Name=Nuvra\n"
      "Exec={}\n"
      "Terminal=false\n"
      "X-GNOME-Autostart-enabled=true\n",
      main_group, *exec_value);
}

std::filesystem::path autostart_folder_for(const char* xdg_config_home, const char* home) {
  if (auto config = absolute_or_empty(xdg_config_home); !config.empty()) return config / "autostart";
  if (auto home_folder = absolute_or_empty(home); !home_folder.empty())
    return home_folder / ".config" / "autostart";
  return {};
}

XdgAutostart system_autostart() {
  return XdgAutostart(autostart_folder_for(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")),
                      own_executable_path());
}

XdgAutostart::XdgAutostart(std::filesystem::path autostart_folder, std::filesystem::path executable)
    : autostart_folder_(std::move(autostart_folder)), executable_(std::move(executable)) {}

std::filesystem::path XdgAutostart::entry_path() const { return autostart_folder_ / entry_file_name; }

std::expected<void, std::string> XdgAutostart::check_folder() const {
  if (autostart_folder_.empty())
    return std::unexpected(
        std::string("no autostart folder: neither XDG_CONFIG_HOME nor HOME is an absolute path"));
  return {};
}

std::expected<void, std::string> XdgAutostart::enable() {
  if (auto folder = check_folder(); !folder) return folder;
  const auto text = autostart_entry_text(executable_);
  if (!text) return std::unexpected("cannot start this program at login: " + text.error());
  if (auto written = write_file_atomic(entry_path(), as_byte_view(*text)); !written)
    return std::unexpected("cannot write " + entry_path().native() + ": " + written.error().text());
  return {};
}

std::expected<void, std::string> XdgAutostart::disable() {
  if (auto folder = check_folder(); !folder) return folder;
  // unlink, not remove: a folder under the entry's name is not ours to delete.
  if (::unlink(entry_path().c_str()) == 0) return {};
  const std::error_code error(errno, std::generic_category());
  if (error == std::errc::no_such_file_or_directory) return {};
  return std::unexpected("cannot remove " + entry_path().native() + ": " + os_error_text(error));
}

std::expected<bool, std::string> XdgAutostart::is_enabled() {
  if (auto folder = check_folder(); !folder) return std::unexpected(std::move(folder.error()));
  std::error_code error;
  const auto status = std::filesystem::symlink_status(entry_path(), error);
  if (status.type() == std::filesystem::file_type::not_found) return false;
  if (error) return std::unexpected("cannot look at " + entry_path().native() + ": " + os_error_text(error));
  if (status.type() != std::filesystem::file_type::regular) return false;
  const auto content = system_file_operations().read_file(entry_path());
  if (!content) {
    if (is_missing_file_error(content.error())) return false;
    return std::unexpected("cannot read " + entry_path().native() + ": " + os_error_text(content.error()));
  }
  const auto exec_value = desktop_entry_exec_value(executable_);
  return exec_value && starts_exec_value(as_text_view(*content), *exec_value);
}

}  // namespace nuvra
