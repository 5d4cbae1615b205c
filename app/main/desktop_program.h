#pragma once

#include <expected>
#include <memory>
#include <optional>
#include <string>

#include "app/commands/ui_command_dispatcher.h"
#include "app/program/dictation_engine.h"
#include "app/program/program_state.h"
#include "app/records/long_recordings.h"
#include "platform/instance_lock.h"
#include "platform/linux/desktop_screen_snip.h"
#include "platform/linux/desktop_shell.h"
#include "platform/linux/gtk_file_dialogs.h"
#include "platform/linux/posix_process_launcher.h"
#include "platform/linux/pulse_audio_input.h"
#include "platform/linux/secret_service_credential_store.h"
#include "platform/linux/system_clock.h"
#include "platform/linux/webkit_windows.h"
#include "platform/linux/xdg_autostart.h"
#include "platform/running_copy.h"
#include "platform/tray.h"

namespace nuvra {

// Exit statuses of the program: a quit from the tray, and a start-up that failed or a panic.
inline constexpr int quit_exit_status = 0;
inline constexpr int crash_exit_status = 101;

// The desktop program for one run, made by the set-up hook in its order and alive until the process
// ends: the program's state filled by the start-up routine, the dictation engine on the X11 desktop,
// the UI command dispatcher, the two windows with the page bridge, and the tray icon with its menu.
// One per process (the application handle and the data folder's lock are the process's).
class DesktopProgram {
 public:
  // Runs the set-up hook on the main thread, GTK initialised: everything above, the model downloads
  // and the clean-up model's check. A window or the tray that cannot be made is the error.
  [[nodiscard]] static std::expected<std::unique_ptr<DesktopProgram>, std::string> set_up();
  DesktopProgram(const DesktopProgram&) = delete;
  DesktopProgram& operator=(const DesktopProgram&) = delete;

  ProgramState& state() { return state_; }
  WebKitWindows& windows() { return windows_; }

 private:
  DesktopProgram();
  [[nodiscard]] std::expected<void, std::string> open_dictation_desktop();
  void start_program();
  [[nodiscard]] std::expected<void, std::string> open_windows_and_tray();
  void answer_later_launches();
  // A quit or a restart: later launches no longer reach this copy, a running recording is kept, and
  // the process ends with quit_exit_status.
  [[noreturn]] void end_program();

  SystemClock clock_;
  SecretServiceCredentialStore credentials_;
  XdgAutostart autostart_;
  PosixProcessLauncher processes_;
  DesktopShell shell_;
  GtkFileDialogs file_dialogs_;
  std::unique_ptr<ScreenSnip> screen_snip_ = open_desktop_screen_snip(processes_);
  std::shared_ptr<PulseAudioInput> microphone_ = std::make_shared<PulseAudioInput>();
  WebKitWindows windows_;
  ProgramState state_;
  std::optional<InstanceLock> instance_lock_;
  std::unique_ptr<RunningCopyListener> running_copy_listener_;  // while this copy holds the lock

  std::unique_ptr<KeySource> key_source_;
  std::unique_ptr<KeyStatePoller> key_state_;
  std::unique_ptr<KeyTranslator> key_translator_;
  std::unique_ptr<SyntheticInput> synthetic_input_;
  std::unique_ptr<Clipboard> clipboard_;
  std::unique_ptr<ForegroundApp> foreground_app_;
  std::optional<DictationEngine> engine_;

  std::optional<LongRecordings> long_recordings_;
  std::optional<UiCommandDispatcher> dispatcher_;
  std::unique_ptr<Tray> tray_;
};

// Installs the crash hook: on a panic of any thread, on an exception that nothing catches (the main
// thread's included) and on fatal, it writes its line and a pending crash report with the stack where
// the failure arose. A panic of the main thread (start-up included), an exception that nothing catches
// and fatal then end the process with crash_exit_status; a panic of any other thread ends that thread
// alone.
void install_crash_hook();

// The program's entry: the crash hook, GTK, the set-up hook and then GTK's loop for the rest of the
// process's life. A failed start-up is a panic ("error while building Nuvra: …").
[[noreturn]] void run_desktop_program(int argc, char** argv);

}  // namespace nuvra
