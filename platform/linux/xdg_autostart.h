#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/autostart.h"

namespace nuvra {

// Start at login on a freedesktop.org desktop: an XDG autostart entry, a desktop entry file named
// after the application in the user's autostart folder, which the session runs at login. The entry
// starts the executable by its absolute path with no arguments. It is ours when its Exec line names
// that executable; an entry of ours for another path (the program has moved), or one the desktop's
// startup settings switched off (Hidden=true, X-GNOME-Autostart-enabled=false), counts as disabled
// and the next enable rewrites it.
class XdgAutostart final : public Autostart {
 public:
  static constexpr std::string_view entry_file_name = "com.nuvra.nuvra.desktop";

  // `autostart_folder`: where the entry lives, created on the first enable; empty when the
  // environment names no such folder, and every operation then fails. `executable`: the program the
  // entry starts, an absolute path.
  XdgAutostart(std::filesystem::path autostart_folder, std::filesystem::path executable);

  // Writes the entry in one step (a reader sees the old file or the new one, never a part).
  [[nodiscard]] std::expected<void, std::string> enable() override;
  [[nodiscard]] std::expected<void, std::string> disable() override;
  [[nodiscard]] std::expected<bool, std::string> is_enabled() override;

  std::filesystem::path entry_path() const;

 private:
  [[nodiscard]] std::expected<void, std::string> check_folder() const;

  std::filesystem::path autostart_folder_;
  std::filesystem::path executable_;
};

// The user's autostart folder: $XDG_CONFIG_HOME/autostart when XDG_CONFIG_HOME is an absolute path,
// else $HOME/.config/autostart when HOME is one; else empty. Either argument may be null (unset).
std::filesystem::path autostart_folder_for(const char* xdg_config_home, const char* home);

// The program's own entry: the folder from this process's environment, the running executable.
XdgAutostart system_autostart();

// The Exec key's value that runs `executable` with no arguments, as the Desktop Entry Specification
// writes it: the path in double quotes with `"`, `` ` ``, `$` and `\` escaped by a backslash, every `%`
// doubled, then escaped as a string value (a backslash written `\\`; line feed, tab and carriage
// return as `\n`, `\t`, `\r`). A path that is not absolute, not UTF-8 or holds another control
// character has no such value.
[[nodiscard]] std::expected<std::string, std::string> desktop_entry_exec_value(
    const std::filesystem::path& executable);

// The whole entry file for `executable`.
[[nodiscard]] std::expected<std::string, std::string> autostart_entry_text(
    const std::filesystem::path& executable);

}  // namespace nuvra
