#include "platform/linux/desktop_shell.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "core/runtime/thread_spawn.h"

namespace nuvra {

namespace {

// Starts `command` without waiting for it; answers errno's value of a failure, 0 on success. glibc's
// posix_spawnp reports a program that cannot be executed (not installed) as its result.
int start_detached(const DesktopShell::Command& command) {
  std::vector<char*> argv;
  for (const std::string& part : command) argv.push_back(const_cast<char*>(part.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int error = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  if (error != 0) return error;
  // The settings window lives as long as the user keeps it open; someone must still collect its exit
  // status, or it stays behind as a zombie.
  spawn_detached_thread("sound-settings-reaper", [pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  });
  return 0;
}

}  // namespace

std::vector<DesktopShell::Command> DesktopShell::default_sound_settings_commands() {
  return {
      {"gnome-control-center", "sound"},
      {"systemsettings", "kcm_pulseaudio"},
      {"cinnamon-settings", "sound"},
      {"mate-volume-control"},
      {"pavucontrol", "--tab=4"},  // the input devices
      {"pavucontrol-qt"},
  };
}

DesktopShell::DesktopShell(std::vector<Command> sound_settings_commands)
    : sound_settings_commands_(std::move(sound_settings_commands)) {}

std::expected<void, std::string> DesktopShell::open_sound_settings() {
  std::string last_failure;
  for (const Command& command : sound_settings_commands_) {
    if (command.empty()) continue;
    const int error = start_detached(command);
    if (error == 0) return {};
    // Not installed is the normal case for all but one of them; anything else is worth naming.
    if (error != ENOENT) last_failure = command[0] + ": " + std::generic_category().message(error);
  }
  if (!last_failure.empty())
    return std::unexpected("could not start the sound settings (" + last_failure + ")");
  return std::unexpected(std::string("no sound settings program is installed"));
}

}  // namespace nuvra
