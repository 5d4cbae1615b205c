#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/shell.h"

namespace nuvra {

// The shell of a Linux desktop. The sound settings are whichever of the known settings programs is
// installed, tried in order: the desktop environments' own panels first, then the stand-alone
// PulseAudio mixers. Programs are started from an argument vector found on PATH, never through a
// command shell, and are not waited for.
//
// Links and folders open through GIO with the desktop's default program for their kind (the
// x-scheme-handler and inode/directory associations of mimeapps.list). Applications are the entries
// of the freedesktop.org menu, found in the folders that XDG_DATA_HOME and XDG_DATA_DIRS name at the
// time of the call and started through GIO, which splits the entry's Exec line into arguments itself.
class DesktopShell final : public Shell {
 public:
  using Command = std::vector<std::string>;  // program and arguments

  static std::vector<Command> default_sound_settings_commands();

  // `sound_settings_commands`: the programs to try, for tests.
  explicit DesktopShell(std::vector<Command> sound_settings_commands = default_sound_settings_commands());

  [[nodiscard]] std::expected<void, std::string> open_sound_settings() override;
  [[nodiscard]] std::expected<void, std::string> shell_open(std::string_view target) override;
  // The x-scheme-handler/whatsapp default of mimeapps.list counts, and so does any application entry
  // that the folders' MIME caches (mimeinfo.cache, written by update-desktop-database) list for it.
  bool has_whatsapp_handler() override;
  std::optional<std::filesystem::path> find_application(std::string_view name,
                                                        std::string_view language) override;
  [[nodiscard]] std::expected<void, std::string> launch_application(
      const std::filesystem::path& entry) override;

 private:
  std::vector<Command> sound_settings_commands_;
};

}  // namespace nuvra
