#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/records/live_settings.h"
#include "app/tests/local_worker/fake_worker.h"
#include "app/tests/records/record_handle_test.h"
#include "core/records/settings_store.h"
#include "core/stores/store_status.h"
#include "core/tests/crypto/test_data_key.h"

namespace nuvra::test {

// The live settings over an unfilled settings handle whose data folder is the fixture's folder, with
// the data key installed and "settings" clean in the locked and notice sets, a worker slot over
// scripted workers, and effects that the test observes: the one-shot threads are held, by name, until
// the test runs them.
class LiveSettingsTest : public FakeWorkerTest {
 protected:
  LiveSettingsTest() { record_data_folder() = folder.path(); }

  void SetUp() override {
    install_test_data_key();
    clear_settings_status();
  }
  void TearDown() override { clear_settings_status(); }

  static void clear_settings_status() {
    unlock_store("settings");
    clear_store_notices("settings");
  }

  std::filesystem::path settings_path() const { return folder / "settings.json"; }
  Settings on_disk() const { return open_settings_store(settings_path()); }

  std::vector<std::string> held_thread_names() {
    const std::lock_guard lock(held_mutex);
    std::vector<std::string> names;
    for (const auto& [name, body] : held) names.push_back(name);
    return names;
  }
  // Runs the held threads' bodies in the order they were started, and forgets them.
  void run_held_threads() {
    std::vector<std::pair<std::string, ThreadBody>> bodies;
    {
      const std::lock_guard lock(held_mutex);
      bodies = std::exchange(held, {});
    }
    for (auto& [name, body] : bodies) body();
  }

  StoreHandle<Settings> handle{settings_store, current_record_data_folder};
  int asr_reloads = 0;
  int bar_replacements = 0;
  std::mutex held_mutex;
  std::vector<std::pair<std::string, ThreadBody>> held;  // guarded by held_mutex
  LiveSettings live{handle, generation,
                    SettingsChangeEffects{
                        .worker = slot,
                        .reload_asr_model = [this] { ++asr_reloads; },
                        .replace_overlay_bar = [this] { ++bar_replacements; },
                        .spawn =
                            [this](std::string name, ThreadBody body) {
                              const std::lock_guard lock(held_mutex);
                              held.emplace_back(std::move(name), std::move(body));
                            },
                    }};
};

}  // namespace nuvra::test
