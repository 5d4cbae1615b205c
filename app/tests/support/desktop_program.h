#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <expected>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "app/program/dictation_engine.h"
#include "app/program/startup_routine.h"
#include "core/crypto/sha256_digest.h"
#include "core/records/settings.h"
#include "core/storage/file_names.h"
#include "platform/fake/fake_autostart.h"
#include "platform/fake/fake_credential_store.h"
#include "platform/fake/recording_event_sink.h"
#include "platform/linux/desktop_shell.h"
#include "platform/linux/posix_process_launcher.h"
#include "platform/linux/pulse_audio_input.h"
#include "platform/linux/system_clock.h"
#include "platform/linux/x11_desktop.h"

namespace nuvra::test {

// The SHA-256 of a file in hexadecimal, or nothing when it cannot be read.
inline std::optional<std::string> file_sha256(const std::filesystem::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  Sha256Digest digest;
  std::vector<char> piece(sha256_file_chunk_bytes);
  for (std::size_t count; (count = std::fread(piece.data(), 1, piece.size(), file)) > 0;)
    digest.update(std::span<const char>(piece.data(), count));
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return std::nullopt;
  return digest.finish_hex();
}

// The desktop program's dictation engine as the program starts it, over the session's real desktop
// (the X server's keyboard, clipboard and windows, PulseAudio's default source, GIO) and a temporary
// data folder, with a generated speech model installed as the configured one ("ggml-small.bin").
// The model reaches the program through a catalogue of the test's own whose speech row is pinned to
// that file; the program's catalogue and its pin check are the release build's. The data key sits in
// a fake credential store (the program makes it), start at login is a fake, the language is English,
// clean-up is "raw" (no worker), and every event for the windows is recorded.
//
// The start-up routine fills process-wide objects and starts threads that never end, so a process
// starts the program once (start) and never destroys it.
class DesktopProgram {
 public:
  // Starts the program with `speech_model`; the reason when the session lacks something.
  [[nodiscard]] static std::expected<DesktopProgram*, std::string> start(
      const std::filesystem::path& speech_model) {
    auto desktop = open_desktop();
    if (!desktop) return std::unexpected(desktop.error());
    data_folder() = make_data_folder();
    // An empty folder would put the model and the settings into the working directory.
    if (data_folder().empty()) return std::unexpected(std::string("cannot make a temporary data folder"));
    auto catalogue = pinned_catalogue(speech_model);
    if (!catalogue) return std::unexpected(catalogue.error());
    auto* program = new DesktopProgram(std::move(*desktop), *catalogue);
    if (auto prepared = program->prepare_data_folder(speech_model); !prepared)
      return std::unexpected(prepared.error());
    program->run_startup_routine();
    return program;
  }

  // Waits until the speech model is loaded and warmed (the start-up warm-up's decode is over, so a
  // dictation's decode does not queue behind it).
  bool wait_for_speech_model(std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!state.asr_models || !state.asr_models->current_asr_engine() ||
           !state.asr_models->asr_warm_signal().warmed()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

  // The bar states sent so far, by name.
  std::vector<std::string> bar_states() const {
    std::vector<std::string> states;
    for (const RecordedEvent& event : events.events()) {
      if (event.event_name == "kovi://flowbar/state")
        states.push_back(nlohmann::json::parse(event.payload_json).at("state").get<std::string>());
    }
    return states;
  }

  // The events sent to the windows so far under `name`, by payload.
  std::vector<std::string> payloads_of(std::string_view name) const {
    std::vector<std::string> payloads;
    for (const RecordedEvent& event : events.events())
      if (event.event_name == name) payloads.push_back(event.payload_json);
    return payloads;
  }

  // Removes the data folder; the program's threads stay, idle.
  static void remove_data_folder() {
    std::error_code ignored;
    std::filesystem::remove_all(data_folder(), ignored);
  }

  RecordingEventSink events;
  SystemClock clock;
  FakeCredentialStore credentials;
  FakeAutostart autostart;
  PosixProcessLauncher processes;
  ApplicationHandle app;
  const ModelCatalogue catalogue;
  struct Desktop {
    std::unique_ptr<KeySource> key_source;
    std::unique_ptr<KeyStatePoller> key_state;
    std::unique_ptr<KeyTranslator> key_translator;
    std::unique_ptr<SyntheticInput> synthetic_input;
    std::unique_ptr<Clipboard> clipboard;
    std::unique_ptr<ForegroundApp> foreground_app;
  } desktop;
  DesktopShell shell;
  ProgramState state;
  std::optional<DictationEngine> engine;

 private:
  DesktopProgram(Desktop opened, const ModelCatalogue& pinned)
      : catalogue(pinned),
        desktop(std::move(opened)),
        state({clock, credentials, autostart, processes, app, data_folder() / "nuvra-app",
               current_data_folder, catalogue}) {
    app.publish(events);
  }

  static std::filesystem::path& data_folder() {
    static std::filesystem::path folder;
    return folder;
  }
  static std::filesystem::path current_data_folder() { return data_folder(); }

  static std::filesystem::path make_data_folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nuvra-desktop-XXXXXX").native();
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
  }

  [[nodiscard]] static std::expected<Desktop, std::string> open_desktop() {
    Desktop desktop;
    auto key_source = open_x11_key_source();
    if (!key_source) return std::unexpected(key_source.error());
    desktop.key_source = std::move(*key_source);
    auto key_state = open_x11_key_state_poller();
    if (!key_state) return std::unexpected(key_state.error());
    desktop.key_state = std::move(*key_state);
    auto translator = open_x11_key_translator();
    if (!translator) return std::unexpected(translator.error());
    desktop.key_translator = std::move(*translator);
    auto input = open_x11_synthetic_input();
    if (!input) return std::unexpected(input.error());
    desktop.synthetic_input = std::move(*input);
    auto clipboard = open_x11_clipboard();
    if (!clipboard) return std::unexpected(clipboard.error());
    desktop.clipboard = std::move(*clipboard);
    auto foreground = open_x11_foreground_app();
    if (!foreground) return std::unexpected(foreground.error());
    desktop.foreground_app = std::move(*foreground);
    return desktop;
  }

  // The program's catalogue with the small speech model's row pinned to `speech_model`.
  [[nodiscard]] static std::expected<ModelCatalogue, std::string> pinned_catalogue(
      const std::filesystem::path& speech_model) {
    const auto digest = file_sha256(speech_model);
    if (!digest) return std::unexpected("cannot read " + speech_model.string());
    ModelCatalogue pinned = model_catalogue();
    ModelCatalogueEntry& row = pinned[static_cast<std::size_t>(ModelKind::AsrSmall)];
    row.sha256 = *digest;
    row.file_bytes = std::filesystem::file_size(speech_model);
    row.size_bytes = row.file_bytes;
    return pinned;
  }

  // The installed model, and settings that ask for no clean-up by the worker, in the older plain
  // form: the start-up routine reads it and seals it under the data key it makes.
  [[nodiscard]] std::expected<void, std::string> prepare_data_folder(
      const std::filesystem::path& speech_model) {
    const std::filesystem::path folder = data_folder();
    std::error_code error;
    std::filesystem::create_directories(models_folder(folder), error);
    const auto installed =
        models_folder(folder) / catalogue[static_cast<std::size_t>(ModelKind::AsrSmall)].file_name;
    std::filesystem::create_symlink(std::filesystem::absolute(speech_model), installed, error);
    if (error) return std::unexpected("cannot install the speech model: " + error.message());

    Settings settings = default_settings();
    settings.cleanup_mode = CleanupMode::Raw;
    settings.language = Language::English;
    const auto text = serialize_settings(settings);
    std::ofstream out(folder / settings_file_name, std::ios::binary);
    if (!text || !(out << *text) || !out.flush())
      return std::unexpected(std::string("cannot write the settings"));
    return {};
  }

  void run_startup_routine() {
    StartupServices services;
    services.log = stderr;
    hand_dictation_engine_to_startup(engine, state,
                                     DictationDesktop{
                                         .key_source = *desktop.key_source,
                                         .key_state = *desktop.key_state,
                                         .key_translator = *desktop.key_translator,
                                         .synthetic_input = *desktop.synthetic_input,
                                         .clipboard = *desktop.clipboard,
                                         .foreground_app = *desktop.foreground_app,
                                         .microphone = std::make_shared<PulseAudioInput>(),
                                         .shell = shell,
                                     },
                                     services);
    run_startup(state, services);
  }
};

}  // namespace nuvra::test
