#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/actions/cards/card_services.h"
#include "app/actions/cloud_action_services.h"
#include "app/commands/command_task_pool.h"
#include "app/commands/ui_command_dispatcher.h"
#include "app/dictation/own_input_window.h"
#include "app/dictation/synthetic_keyboard.h"
#include "app/program/program_state.h"
#include "app/records/long_recordings.h"
#include "core/local_model/model_catalogue.h"
#include "platform/fake/fake_audio_input.h"
#include "platform/fake/fake_autostart.h"
#include "platform/fake/fake_clipboard.h"
#include "platform/fake/fake_credential_store.h"
#include "platform/fake/fake_file_dialogs.h"
#include "platform/fake/fake_foreground_app.h"
#include "platform/fake/fake_process_launcher.h"
#include "platform/fake/fake_screen_snip.h"
#include "platform/fake/fake_shell.h"
#include "platform/fake/fake_synthetic_input.h"
#include "platform/fake/fake_window_shell.h"
#include "platform/linux/system_clock.h"
#include "platform/page_host.h"

namespace nuvra::test {

// The program's core as the test host serves it: the start-up routine's state over the data folder
// that LOCALAPPDATA names (settings, data key and every store as the program keeps them) and the real
// UI command dispatcher, with fakes in place of the desktop: the credential store, start at login, the
// keyboard and clipboard, the shell, the microphone, the windows, the file dialogs (which answer
// "cancelled") and the processes. No dictation engine runs, no model is downloaded or loaded, and
// nothing is uploaded; the cloud providers are the real ones, and have no key until a page sets one.
// With NUVRA_TEST_HOST_MODEL_SERVER set to a loopback address ("http://127.0.0.1:<port>"), the
// models are downloaded after all, from that server: the catalogue is then the one of
// app/tests/models/test_model_catalogue.h over TestModelFiles::make(served_model_bytes), each file
// under "/m/{file name}", and plain HTTP is allowed for those downloads.
//
// Start-up fills process-wide objects and starts threads that never end: one per process, never
// destroyed.
class HostProgram {
 public:
  static constexpr std::size_t served_model_bytes = 300'000;

  // `events` receives every event the core sends to the windows; it outlives the process's threads.
  explicit HostProgram(EventSink& events);
  HostProgram(const HostProgram&) = delete;
  HostProgram& operator=(const HostProgram&) = delete;

  // One call of a page, answered once from any thread. Calls are dispatched one at a time, as the
  // program's main thread does; the task commands then run on the blocking pool.
  void dispatch(PageCall call, PageCallReply reply);

 private:
  SystemClock clock_;
  FakeCredentialStore credentials_;
  FakeAutostart autostart_;
  FakeProcessLauncher processes_{clock_, [](std::string_view) { return FakeProcessLauncher::Stall{}; }};
  ApplicationHandle app_;
  // The catalogue served by NUVRA_TEST_HOST_MODEL_SERVER, when it is set; before state_, which keeps
  // a reference to it.
  const std::optional<ModelCatalogue> served_models_;
  ProgramState state_;

  FakeClipboard clipboard_;
  FakeSyntheticInput synthetic_input_;
  OwnInputWindow own_input_{clock_};
  SyntheticKeyboard keyboard_{synthetic_input_, clipboard_, clock_, own_input_};
  FakeShell shell_;
  FakeAudioInput microphone_;
  std::shared_ptr<FakeAudioInput> recording_microphone_ = std::make_shared<FakeAudioInput>();
  FakeWindowShell windows_;
  FakeFileDialogs file_dialogs_;
  FakeForegroundApp foreground_app_;
  FakeScreenSnip screen_snip_ = [] {
    FakeScreenSnip snip;
    snip.fail_starts("the test host has no snipping tool");
    return snip;
  }();
  std::optional<CloudActionServices> cloud_actions_;
  PendingCards cards_;
  std::optional<CardServices> card_services_;
  std::optional<LongRecordings> long_recordings_;
  CommandTaskPool tasks_;
  std::optional<UiCommandDispatcher> dispatcher_;
  std::mutex dispatching_;  // the program's main thread: one call at a time
};

}  // namespace nuvra::test
