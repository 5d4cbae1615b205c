#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "app/actions/voice_action_services.h"
#include "app/dictation/own_input_window.h"
#include "app/dictation/synthetic_keyboard.h"
#include "app/tests/support/captured_log.h"
#include "core/records/task_store.h"
#include "core/tests/stores/store_file_test.h"
#include "core/tests/support/temporary_folder.h"
#include "platform/fake/fake_clipboard.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_shell.h"
#include "platform/fake/fake_synthetic_input.h"
#include "platform/fake/recording_event_sink.h"
#include "platform/virtual_keys.h"

namespace nuvra::test {

inline std::filesystem::path& voice_action_data_folder() {
  static std::filesystem::path folder;
  return folder;
}

// The voice actions over the platform's doubles: a focused application whose selection (when the
// test sets one) lands on the clipboard at Ctrl+C, a tasks store (filled, empty) in a fresh data
// folder, settings held here, and every routed action recorded as a line "name(argument,...)". The
// data key must be installed (VoiceActionTest); one harness at a time owns the data folder.
class VoiceActionHarness {
 public:
  static constexpr std::uint64_t now_unix_seconds = 1'700'000'000;

  // `tasks_open`: start-up has filled the tasks store's handle.
  explicit VoiceActionHarness(bool tasks_open = true) {
    voice_action_data_folder() = data.path();
    if (tasks_open) tasks.fill(TaskStore{});
    input.on_send([this](const std::vector<SyntheticKey>& keys) {
      if (selection && keys.size() == 4 && keys[1] == SyntheticKey{virtual_key::KeyC, true})
        clipboard.user_copies_text(*selection);
    });
    write_bytes(model_path, "model");
    shell.install_application("text editor", "/apps/editor.desktop");
  }

  VoiceActionServices services() {
    RoutedVoiceActions routed{
        .execute_add_reminder =
            [this](std::string_view text, std::uint64_t now, std::int32_t offset) {
              record("execute_add_reminder",
                     {std::string(text), std::to_string(now), std::to_string(offset)});
            },
        .show_pullup_list =
            [this](const PullUpTarget& request) { record("show_pullup_list", describe(request)); },
        .execute_transform_selection =
            [this](TransformKind kind, std::string_view text) {
              record("execute_transform_selection",
                     {std::string(transform_kind_json_name(kind)), std::string(text)});
            },
        .draft_email_reply =
            [this](std::string_view text) { record("draft_email_reply", {std::string(text)}); },
        .execute_blank_email =
            [this](std::string_view text) { record("execute_blank_email", {std::string(text)}); },
        .execute_blank_email_to =
            [this](std::string_view text) { record("execute_blank_email_to", {std::string(text)}); },
        .execute_blank_whatsapp =
            [this](std::string_view text) { record("execute_blank_whatsapp", {std::string(text)}); },
        .execute_blank_whatsapp_to =
            [this](std::string_view text) { record("execute_blank_whatsapp_to", {std::string(text)}); },
        .execute_show_document =
            [this](std::string_view name) { record("execute_show_document", {std::string(name)}); },
        .execute_fill_out_template =
            [this](std::string_view name) { record("execute_fill_out_template", {std::string(name)}); },
        .execute_add_to_dictionary =
            [this](std::string_view text) { record("execute_add_to_dictionary", {std::string(text)}); },
        .execute_add_to_snippets =
            [this](std::string_view text) { record("execute_add_to_snippets", {std::string(text)}); },
        .execute_clip_selection =
            [this](const std::optional<std::string>& tag) {
              record("execute_clip_selection", {tag.value_or("none")});
            },
        .execute_add_note = [this] { record("execute_add_note", {}); },
        .show_recording_preview = [this] { record("show_recording_preview", {}); },
        .dispatch_cloud_instruction =
            [this](std::string_view instruction) {
              record("dispatch_cloud_instruction", {std::string(instruction)});
            },
    };
    return {.keyboard = keyboard,
            .shell = shell,
            .windows = windows,
            .clock = clock,
            .tasks = tasks,
            .last_paste = last_paste,
            .spanish = spanish,
            .cleanup_model_path = model_path,
            .settings_snapshot = [this] { return settings; },
            .apply_settings_change = [this](Settings changed) -> std::optional<std::string> {
              applied.push_back(changed);
              if (save_error) return save_error;
              settings = changed;
              return std::nullopt;
            },
            .tz_offset_minutes = [] { return -60; },
            .routed = std::move(routed),
            .log = log.file()};
  }

  // The bar statuses sent, as "text ok" or "text failed": in the full form, with "sticky" false.
  std::vector<std::string> statuses() const { return statuses_in_form(true); }
  // The same for the basic form, which has no "sticky" key.
  std::vector<std::string> basic_statuses() const { return statuses_in_form(false); }

  // Each batch of keys sent, named like "Ctrl+Z" or "Enter".
  std::vector<std::string> key_batches() const {
    std::vector<std::string> names;
    for (const auto& batch : input.batches()) {
      if (batch == std::vector<SyntheticKey>{{virtual_key::Enter, true}, {virtual_key::Enter, false}}) {
        names.push_back("Enter");
      } else if (batch.size() == 4 && batch[0] == SyntheticKey{virtual_key::Control, true} &&
                 batch[3] == SyntheticKey{virtual_key::Control, false} && batch[1].down && !batch[2].down &&
                 batch[1].virtual_key == batch[2].virtual_key) {
        names.push_back(std::string("Ctrl+") + static_cast<char>(batch[1].virtual_key));
      } else {
        names.push_back("other keys");
      }
    }
    return names;
  }

  void record(std::string_view name, const std::vector<std::string>& arguments) {
    std::string line = std::string(name) + "(";
    for (std::size_t i = 0; i < arguments.size(); ++i) line += (i ? "," : "") + arguments[i];
    routed_calls.push_back(line + ")");
  }

  static std::vector<std::string> describe(const PullUpTarget& request) {
    return std::visit(
        [](const auto& target) -> std::vector<std::string> {
          using Target = std::decay_t<decltype(target)>;
          if constexpr (std::is_same_v<Target, pull_up::Tasks>) {
            return {"tasks"};
          } else if constexpr (std::is_same_v<Target, pull_up::Reminders>) {
            return {"reminders"};
          } else if constexpr (std::is_same_v<Target, pull_up::Notes>) {
            return {"notes"};
          } else if constexpr (std::is_same_v<Target, pull_up::History>) {
            return {"history", target.tag.value_or("none")};
          } else {
            return {"search", target.query};
          }
        },
        request);
  }

  FakeClock clock{FakeClock::SleepMode::Advance, 10'000, now_unix_seconds};
  FakeClipboard clipboard;
  FakeSyntheticInput input;
  OwnInputWindow own_input{clock};
  std::vector<ThreadBody> restores;
  SyntheticKeyboard keyboard{input, clipboard, clock, own_input,
                             [this](std::string, ThreadBody body) { restores.push_back(std::move(body)); }};
  FakeShell shell;
  RecordingEventSink windows;
  StoreHandle<TaskStore> tasks{tasks_store, [] { return voice_action_data_folder(); }};
  LastPasteSlot last_paste;
  TemporaryFolder data;
  std::filesystem::path model_path = data / "models" / "cleanup.gguf";
  bool spanish = false;
  Settings settings = default_settings();
  std::vector<Settings> applied;
  std::optional<std::string> save_error;
  std::optional<std::string> selection;  // what the focused application has selected
  std::vector<std::string> routed_calls;
  CapturedLog log;

 private:
  std::vector<std::string> statuses_in_form(bool full) const {
    std::vector<std::string> lines;
    for (const RecordedEvent& event : windows.events()) {
      if (event.event_name != "kovi://flowbar/status") continue;
      EXPECT_EQ(event.window_label, "kovi_bar");
      const auto payload = nlohmann::json::parse(event.payload_json);
      if (full) {
        EXPECT_FALSE(payload.at("sticky").get<bool>()) << event;
      } else {
        EXPECT_FALSE(payload.contains("sticky")) << event;
      }
      lines.push_back(payload.at("text").get<std::string>() +
                      (payload.at("ok").get<bool>() ? " ok" : " failed"));
    }
    return lines;
  }
};

// The data key installed and the tasks store's status clean around each test.
class VoiceActionTest : public StoreFileTest {
 protected:
  VoiceActionTest() : StoreFileTest("tasks", "todos.json") {}
};

}  // namespace nuvra::test
