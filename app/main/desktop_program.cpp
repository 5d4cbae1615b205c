#include "app/main/desktop_program.h"

#include <gtk/gtk.h>

#include <pthread.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <utility>

#include "app/commands/command_task_pool.h"
#include "app/commands/page_calls.h"
#include "app/diagnostics/crash_report_upload.h"
#include "app/diagnostics/report_service.h"
#include "app/hooks/application_handle.h"
#include "app/identity/window_icon.h"
#include "app/main/throw_trace.h"
#ifdef NUVRA_STARTUP_MILESTONES
#include "app/main/startup_milestones.h"
#endif
#include "app/page_assets/page_assets.h"
#include "app/program/program_exit.h"
#include "app/program/tray_menu.h"
#include "core/runtime/fatal.h"
#include "core/runtime/log_line.h"
#include "core/runtime/thread_spawn.h"
#include "core/storage/data_folder.h"
#include "core/text/ascii_case.h"
#include "platform/linux/status_notifier_tray.h"
#include "platform/linux/x11_desktop.h"
#include "platform/process_launcher.h"

namespace nuvra {
namespace {

constexpr LogicalSize bar_start_size{44, 44};
constexpr std::array<ModelKind, 3> launch_downloads{ModelKind::AsrSmall, ModelKind::CleanupHalf,
                                                    ModelKind::AsrBase};

[[noreturn]] void end_process(int status) {
  std::fflush(stderr);
  std::_Exit(status);
}

bool on_main_thread() { return ::gettid() == ::getpid(); }

// The main thread is "main", as panics name it; every other thread by its system name.
std::string current_thread_name() {
  if (on_main_thread()) return "main";
  std::array<char, 16> name{};
  if (::pthread_getname_np(::pthread_self(), name.data(), name.size()) != 0) return "";
  return name.data();
}

#ifdef NUVRA_PAGE_DEVELOPER_TOOLS
constexpr bool page_developer_tools = true;
#else
constexpr bool page_developer_tools = false;
#endif

[[noreturn]] void on_terminate() {
  // A failure inside the hook that ends here again must not go round.
  static thread_local bool terminating = false;
  if (terminating) end_process(crash_exit_status);
  terminating = true;
  PanicInfo info{.thread_name = current_thread_name(), .message = std::nullopt, .in_place = true};
  if (const std::exception_ptr thrown = std::current_exception()) {
    // Its stack was kept at the throw; rethrowing it here passes no throw of the runtime's.
    info.in_place = false;
    try {
      std::rethrow_exception(thrown);
    } catch (const std::exception& error) {
      info.message = error.what();
    } catch (...) {
    }
  }
  run_panic_hook(info);
  end_process(crash_exit_status);
}

}  // namespace

void install_crash_hook() {
  prepare_stack_symbols();
  set_panic_hook([](const PanicInfo& info) {
    // An exception has unwound the stack by now: its stack was kept at the throw. fatal calls in place,
    // and the failure is where fatal was called from, not fatal and this hook.
    const StackAddresses stack =
        info.in_place ? callers_of(current_stack_addresses(), reinterpret_cast<const void*>(&fatal))
                      : last_throw_addresses();
    static SystemClock clock;
    write_crash_report(info, symbolize_stack(stack), clock);
    // The main thread runs start-up and then the windows' loop: nothing goes on without it. Any other
    // thread (a download, a cloud task, one dictation's final pass) ends alone, and the program keeps
    // answering and dictating.
    if (info.in_place || on_main_thread()) end_process(crash_exit_status);
  });
  // What no guard catches (an exception out of a callback of GTK's loop on the main thread, or out of
  // a thread that spawn_thread did not start) ends in std::terminate: a panic as well, not an abort
  // without a report.
  std::set_terminate(on_terminate);
}

DesktopProgram::DesktopProgram()
    : autostart_(system_autostart()),
      windows_(WebKitWindowsOptions{
          .serve_file = serve_page_asset,
          .on_call =
              [this](PageCall call, PageCallReply reply) {
                if (dispatcher_) {
                  dispatch_page_call(*dispatcher_, std::move(call), std::move(reply));
                } else {
                  reply(true, "\"Nuvra is still starting\"");
                }
              },
          .developer_tools = page_developer_tools,
          .default_icon = default_window_icon(),
      }),
      state_(ProgramPlatform{.clock = clock_,
                             .credentials = credentials_,
                             .autostart = autostart_,
                             .processes = processes_,
                             .app = application_handle(),
                             .own_executable = own_executable_path(),
                             .data_folder = user_data_dir,
                             .windows = &windows_}) {}

std::expected<std::unique_ptr<DesktopProgram>, std::string> DesktopProgram::set_up() {
  std::unique_ptr<DesktopProgram> program(new DesktopProgram());
  // Every thread reaches the windows through the handle; until they exist its events go nowhere.
  application_handle().publish(program->windows_);
  if (auto opened = program->open_dictation_desktop(); !opened) return std::unexpected(opened.error());
  program->start_program();
  if (auto opened = program->open_windows_and_tray(); !opened) return std::unexpected(opened.error());
  program->answer_later_launches();
  return program;
}

std::expected<void, std::string> DesktopProgram::open_dictation_desktop() {
  auto key_source = open_x11_key_source();
  if (!key_source) return std::unexpected(key_source.error());
  auto key_state = open_x11_key_state_poller();
  if (!key_state) return std::unexpected(key_state.error());
  auto key_translator = open_x11_key_translator();
  if (!key_translator) return std::unexpected(key_translator.error());
  auto synthetic_input = open_x11_synthetic_input();
  if (!synthetic_input) return std::unexpected(synthetic_input.error());
  auto clipboard = open_x11_clipboard();
  if (!clipboard) return std::unexpected(clipboard.error());
  auto foreground_app = open_x11_foreground_app();
  if (!foreground_app) return std::unexpected(foreground_app.error());
  key_source_ = std::move(*key_source);
  key_state_ = std::move(*key_state);
  key_translator_ = std::move(*key_translator);
  synthetic_input_ = std::move(*synthetic_input);
  clipboard_ = std::move(*clipboard);
  foreground_app_ = std::move(*foreground_app);
  return {};
}

// The start-up routine with the dictation engine, then what the set-up hook starts besides.
void DesktopProgram::start_program() {
  StartupServices services;
  services.claim_instance = [this](const std::filesystem::path& data_folder) {
    return claim_instance({
        .take_lock = [this,
                      &data_folder] { return take_data_folder_lock(instance_lock_, data_folder, clock_); },
        .show_running_copy = [&data_folder] { return ask_running_copy_to_show_hub(data_folder); },
        .clock = clock_,
    });
  };
  services.exit_program = [] { end_process(quit_exit_status); };
  services.upload_crash_reports = [](bool send) { crash_report_upload(send); };
  if (const char* language = std::getenv("NUVRA_LANGUAGE_OVERRIDE")) services.language_override = language;
  // Before the engine, whose recording preview reads it.
  long_recordings_.emplace(LongRecordingServices{
      .store = state_.recordings,
      .control = state_.recording_control,
      .hooks = state_.hooks,
      .microphone = {.input = microphone_, .clock = std::make_shared<SystemClock>(), .events = nullptr},
      .speech = hook_speech_decoders(state_.hooks),
      .clock = clock_,
  });
  const DictationDesktop desktop{
      .key_source = *key_source_,
      .key_state = *key_state_,
      .key_translator = *key_translator_,
      .synthetic_input = *synthetic_input_,
      .clipboard = *clipboard_,
      .foreground_app = *foreground_app_,
      .microphone = microphone_,
      .shell = shell_,
      .bar_focus = {.set_focusable = [this](bool focusable) { windows_.set_bar_focusable(focusable); },
                    .focus = [this] { windows_.set_bar_focusable(true); }},
      .show_main_window = [this] { windows_.show_main_window(); },
      .recording_state = [this] { return long_recordings_->current_recording_state(); },
      .cloud_instruction =
          CloudInstructionDesktop{
              .file_dialogs = file_dialogs_, .screen_snip = *screen_snip_, .tasks = command_task_pool()},
  };
  hand_dictation_engine_to_startup(engine_, state_, desktop, services);
  run_startup(state_, services);

  state_.downloader.start_model_downloads(launch_downloads);
  spawn_detached_thread("clean-up model check",
                        [this] { (void)state_.downloader.verify_model_file(ModelKind::CleanupHalf); });

  dispatcher_.emplace(state_, UiCommandServices{
                                  .keyboard = engine_->keyboard(),
                                  .shell = shell_,
                                  .microphone = *microphone_,
                                  .windows = windows_,
                                  .restart = ProgramRestart{.launcher = processes_,
                                                            .executable_path = own_executable_path,
                                                            .environment = process_environment,
                                                            .exit_program = [this] { end_program(); },
                                                            .stop_answering_later_launches =
                                                                [this] { running_copy_listener_.reset(); },
                                                            .answer_later_launches =
                                                                [this] { answer_later_launches(); }},
                                  .tasks = command_task_pool(),
                                  .cards = engine_->cards(),
                                  .ui_tz_offset_minutes = state_.ui_tz_offset_minutes,
                                  .usage_insights_upload = program_usage_insights_upload(
                                      state_, std::string(report_service_base_url())),
                                  .long_recordings = *long_recordings_,
                                  .file_dialogs = file_dialogs_,
                                  .cloud_actions = *engine_->cloud_actions(),
                              });
}

std::expected<void, std::string> DesktopProgram::open_windows_and_tray() {
  const Settings settings = state_.live_settings.settings_snapshot();
  if (auto bar = windows_.create_overlay_bar("overlay.html", bar_start_size, settings.overlay_corner); !bar) {
    return std::unexpected(bar.error());
  }
  if (auto hub = windows_.create_main_window("index.html", "Nuvra"); !hub)
    return std::unexpected(hub.error());
  windows_.apply_hub_title_bar_theme(!equals_ignoring_ascii_case(settings.background_mode, "light"));

  TrayActions actions{
      .show_main_window = [this] { windows_.show_main_window(); },
      .windows = windows_,
      .begin_recording = [this] { (void)long_recordings_->begin_recording(); },
      .finish_recording = [this] { (void)long_recordings_->finish_recording(); },
      .quit = [this] { end_program(); },
  };
  auto tray = StatusNotifierTray::open(
      "nuvra", default_window_icon(), tray_menu_entries(state_.running_language),
      [actions = std::move(actions)](std::string_view id) { on_tray_menu_event(actions, id); },
      [this] { windows_.show_main_window(); });
  if (!tray) return std::unexpected(tray.error());
  tray_ = std::move(*tray);
  return {};
}

void DesktopProgram::answer_later_launches() {
  // Without the lock another copy may be the one that listens.
  if (!instance_lock_) return;
  auto listener =
      listen_for_later_copies(state_.platform.data_folder(), [this] { windows_.show_main_window(); });
  if (!listener) {
    write_log_line(stderr, "[kovi:win] a later launch cannot reach this copy: " + listener.error());
    return;
  }
  running_copy_listener_ = std::move(*listener);
}

void DesktopProgram::end_program() {
  // A copy launched from now on (the restart's) waits for this one's lock instead of asking it.
  running_copy_listener_.reset();
  if (long_recordings_) (void)keep_running_recording({.recordings = *long_recordings_, .clock = clock_});
  end_process(quit_exit_status);
}

void run_desktop_program(int argc, char** argv) {
  install_crash_hook();
  if (!gtk_init_check(&argc, &argv)) fatal("error while building Nuvra: no display to open windows on");
#ifdef NUVRA_STARTUP_MILESTONES
  watch_startup_milestones();
#endif
  auto program = DesktopProgram::set_up();
  if (!program) fatal("error while building Nuvra: " + program.error());
  // The program lives until the process ends; nothing waits for its end.
  (void)program->release();
  gtk_main();
  end_process(quit_exit_status);
}

}  // namespace nuvra
