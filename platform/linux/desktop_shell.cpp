#include "platform/linux/desktop_shell.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <system_error>

#include "core/runtime/thread_spawn.h"
#include "platform/linux/application_entries.h"
#include "platform/shell_target.h"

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

struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
template <class T>
using GObjectPointer = std::unique_ptr<T, GObjectUnref>;

struct GFreeString {
  void operator()(char* text) const { g_free(text); }
};

std::string could_not_open(std::string_view target) { return "could not open " + std::string(target); }

// The file: URL of an existing folder named by a path or a file: URL; nothing for anything that is
// not a folder (a program, a document, a missing path).
std::optional<std::string> folder_uri(std::string_view target) {
  const std::string text(target);
  const GObjectPointer<GFile> file(target.starts_with('/') ? g_file_new_for_path(text.c_str())
                                                           : g_file_new_for_uri(text.c_str()));
  if (g_file_query_file_type(file.get(), G_FILE_QUERY_INFO_NONE, nullptr) != G_FILE_TYPE_DIRECTORY)
    return std::nullopt;
  const std::unique_ptr<char, GFreeString> uri(g_file_get_uri(file.get()));
  return std::string(uri.get());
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

std::expected<void, std::string> DesktopShell::shell_open(std::string_view target) {
  const std::optional<ShellTargetKind> kind = shell_target_kind(target);
  if (!kind) {
    return std::unexpected(could_not_open(target) +
                           " (only https, mailto and whatsapp links and folders are opened)");
  }
  std::string uri(target);
  if (*kind == ShellTargetKind::Folder) {
    std::optional<std::string> folder = folder_uri(target);
    if (!folder) return std::unexpected(could_not_open(target) + " (no such folder)");
    uri = std::move(*folder);
  }
  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error)) {
    g_clear_error(&error);
    return std::unexpected(could_not_open(target));
  }
  return {};
}

bool DesktopShell::has_whatsapp_handler() {
  const GObjectPointer<GAppInfo> handler(g_app_info_get_default_for_uri_scheme("whatsapp"));
  return handler != nullptr;
}

std::optional<std::filesystem::path> DesktopShell::find_application(std::string_view name,
                                                                    std::string_view language) {
  return find_application_entry(application_entry_roots(xdg_data_variables_from_environment()), name,
                                language);
}

std::expected<void, std::string> DesktopShell::launch_application(const std::filesystem::path& entry) {
  // Loading refuses what is no application entry (a link, a directory entry, one whose TryExec
  // program is missing). It does load a hidden one, which the desktop counts as deleted: the user's
  // way of removing an application from the menu.
  const GObjectPointer<GDesktopAppInfo> application(g_desktop_app_info_new_from_filename(entry.c_str()));
  if (!application || g_desktop_app_info_get_is_hidden(application.get()))
    return std::unexpected(could_not_open(entry.string()));
  GError* error = nullptr;
  if (!g_app_info_launch(G_APP_INFO(application.get()), nullptr, nullptr, &error)) {
    g_clear_error(&error);
    return std::unexpected(could_not_open(entry.string()));
  }
  return {};
}

}  // namespace nuvra
