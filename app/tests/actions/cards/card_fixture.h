#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app/actions/cards/card_services.h"
#include "app/dictation/own_input_window.h"
#include "app/dictation/synthetic_keyboard.h"
#include "app/tests/support/captured_log.h"
#include "core/records/stats_store.h"
#include "core/tests/crypto/test_data_key.h"
#include "core/tests/support/temporary_folder.h"
#include "platform/fake/fake_clipboard.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_shell.h"
#include "platform/fake/fake_synthetic_input.h"
#include "platform/fake/recording_event_sink.h"

namespace nuvra::test {

inline std::filesystem::path& card_data_folder() {
  static std::filesystem::path folder;
  return folder;
}
inline std::filesystem::path current_card_data_folder() { return card_data_folder(); }

// The bar as the cards see it, one line per request in the order they came: "focusable(true)",
// "focusable(false)", "focus", and "event <name>" for each event sent (to any window).
class BarRecorder final : public EventSink {
 public:
  void emit(std::string_view window_label, std::string_view event_name, std::string payload_json) override {
    events_.emit(window_label, event_name, payload_json);
    add("event " + std::string(event_name));
  }
  void add(std::string line) {
    const std::scoped_lock lock(mutex_);
    lines_.push_back(std::move(line));
  }
  std::vector<std::string> lines() const {
    const std::scoped_lock lock(mutex_);
    return lines_;
  }
  void clear() {
    const std::scoped_lock lock(mutex_);
    lines_.clear();
    events_.clear();
  }
  std::vector<RecordedEvent> events() const { return events_.events(); }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  RecordingEventSink events_;
};

// The cards over the platform's doubles: every personal store filled (empty) in a fresh data folder
// with the data key installed, the documents store likewise, the bar recorded, a clipboard, a shell
// and a clock of the test's own.
class CardTest : public ::testing::Test {
 protected:
  static constexpr std::uint64_t now_unix_seconds = 1'700'000'000;

  CardTest() {
    install_test_data_key();
    card_data_folder() = data.path();
    records.tasks.fill(TaskStore{});
    records.contacts.fill(ContactStore{});
    records.stats.fill(StatsStore{});
    records.dictionary.fill(DictionaryStore{});
    records.snippets.fill(SnippetStore{});
    records.notes.fill(NoteStore{});
  }

  // `other_records` in place of the fixture's filled ones.
  CardServices services(PersonalRecords* other_records = nullptr) {
    return CardServices{
        .cards = cards,
        .bar = {.set_focusable =
                    [this](bool focusable) { bar.add(focusable ? "focusable(true)" : "focusable(false)"); },
                .focus = [this] { bar.add("focus"); }},
        .windows = bar,
        .shell = shell,
        .keyboard = keyboard,
        .clock = clock,
        .records = other_records != nullptr ? *other_records : records,
        .documents = documents,
        .hooks = hooks,
        .settings_snapshot = [this] { return settings; },
        .recording_state = {},
        .spanish = spanish,
        .log = log.file(),
    };
  }

  // The bar statuses sent, as "text ok" or "text failed".
  std::vector<std::string> statuses() const {
    std::vector<std::string> lines;
    for (const RecordedEvent& event : bar.events()) {
      if (event.event_name != "kovi://flowbar/status") continue;
      const auto payload = nlohmann::json::parse(event.payload_json);
      EXPECT_FALSE(payload.at("sticky").get<bool>()) << event;
      lines.push_back(payload.at("text").get<std::string>() +
                      (payload.at("ok").get<bool>() ? " ok" : " failed"));
    }
    return lines;
  }

  // The payloads of the events named `event_name`, each to the bar window only.
  std::vector<std::string> payloads_of(std::string_view event_name) const {
    std::vector<std::string> payloads;
    for (const RecordedEvent& event : bar.events()) {
      if (event.event_name != event_name) continue;
      EXPECT_EQ(event.window_label, "kovi_bar");
      payloads.push_back(event.payload_json);
    }
    return payloads;
  }

  StatsStore stats() {
    return records.stats.read([](const StatsStore& store) { return store; }).value();
  }

  TemporaryFolder data;
  PendingCards cards;
  BarRecorder bar;
  FakeShell shell;
  FakeClock clock{FakeClock::SleepMode::Advance, 10'000, now_unix_seconds};
  FakeClipboard clipboard;
  FakeSyntheticInput input;
  OwnInputWindow own_input{clock};
  std::vector<ThreadBody> restores;
  SyntheticKeyboard keyboard{input, clipboard, clock, own_input,
                             [this](std::string, ThreadBody body) { restores.push_back(std::move(body)); }};
  PersonalRecords records{current_card_data_folder};
  StoreHandle<DocumentStore> documents{documents_store, current_card_data_folder};
  AppHooks hooks;
  Settings settings = default_settings();
  bool spanish = false;
  CapturedLog log;
};

}  // namespace nuvra::test
