#pragma once

#include <expected>
#include <string>
#include <vector>

#include "platform/shell.h"

namespace nuvra {

// The shell of a Linux desktop. The sound settings are whichever of the known settings programs is
// installed, tried in order: the desktop environments' own panels first, then the stand-alone
// PulseAudio mixers. Programs are started from an argument vector found on PATH, never through a
// command shell, and are not waited for.
class DesktopShell final : public Shell {
 public:
  using Command = std::vector<std::string>;  // program and arguments

  static std::vector<Command> default_sound_settings_commands();

  // `sound_settings_commands`: the programs to try, for tests.
  explicit DesktopShell(std::vector<Command> sound_settings_commands = default_sound_settings_commands());

  [[nodiscard]] std::expected<void, std::string> open_sound_settings() override;

 private:
  std::vector<Command> sound_settings_commands_;
};

}  // namespace nuvra
