/*
 * Tests how a settings change is stored and which effects it sets off. A change is compared with
 * the current record, or with the defaults if the store is not open; then the file is written and
 * the changed fields lead to a bar replacement, a model reload or a worker thread. Threads handed
 * to the spawn effect are held and not run by themselves, so the tests decide when they act. A
 * switch of the clean-up mode also raises the worker generation, by which a late thread can be
 * recognised as outdated.
 */
#include "app/records/live_settings.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/tests/records/live_settings_fixture.h"

namespace nuvra {
namespace {

using test::LiveSettingsTest;
using Names = std::vector<std::string>;

// These must equal the names given to the spawn effect letter for letter, as the held threads are
// compared by name.
const std::string worker_restart_thread = "worker restart after settings change";
const std::string worker_stop_thread = "worker stop after settings change";
const std::string asr_reload_thread = "asr model reload";

// Starts from the defaults, whose clean-up mode is Local, so that a test spells out only the
// fields that differ.
Settings live_settings_with(const std::function<void(Settings&)>& change) {
  Settings settings = default_settings();
  change(settings);
  return settings;
}

TEST_F(LiveSettingsTest, BeforeStartUpOpenedTheStoreAChangeOnlyWritesTheFile) {
  EXPECT_EQ(live.settings_snapshot(), default_settings());
  const Settings changed = live_settings_with([](Settings& s) {
    s.cleanup_mode = CleanupMode::Raw;
    s.asr_model = AsrModel::Base;
    s.overlay_corner = OverlayCorner::TopRight;
    s.display_name = "Ana";
  });
  ASSERT_TRUE(live.apply_settings_change(changed).has_value());
  EXPECT_EQ(on_disk(), changed);
  EXPECT_EQ(live.settings_snapshot(), default_settings()) << "nothing is kept in memory";
  // The change from Local to Raw is not counted, because no record in memory has switched;
  // read_cleanup_mode goes on reporting Local.
  EXPECT_EQ(generation.current(), 0u);
  EXPECT_EQ(live.read_cleanup_mode().cleanup_mode, CleanupMode::Local);
  // Compared with the defaults: the model is reloaded and the bar re-placed, but no worker thread.
  EXPECT_EQ(held_thread_names(), Names{asr_reload_thread});
  EXPECT_EQ(bar_replacements, 1);
  EXPECT_EQ(live.reset_settings_store().error(), "settings store is not initialized");
}

TEST_F(LiveSettingsTest, EachChangedFieldSetsOffOnlyItsOwnEffect) {
  handle.fill(default_settings());
  // Each row gives the effects of going from the defaults to the changed record: threads by name,
  // bar replacements and generation steps. The last row changes many fields at once and expects
  // none of them to have an effect.
  const struct {
    const char* what;
    std::function<void(Settings&)> change;
    Names threads;
    int bar_replacements;
    std::uint64_t generations;
  } cases[] = {
      {"overlay corner", [](Settings& s) { s.overlay_corner = OverlayCorner::TopRight; }, {}, 1, 0},
      {"speech model", [](Settings& s) { s.asr_model = AsrModel::Base; }, {asr_reload_thread}, 0, 0},
      {"clean-up mode", [](Settings& s) { s.cleanup_mode = CleanupMode::Raw; }, {worker_stop_thread}, 0, 1},
      {"everything else",
       [](Settings& s) {
         s.cleanup_level = CleanupLevel::High;
         s.display_name = "Ana";
         s.accent_color = "teal";
         s.background_mode = "light";
         s.language = Language::English;
         s.hotkey = Hotkey::RightShift;
         s.cloud_provider = CloudProvider::Anthropic;
       },
       {},
       0,
       0},
  };
  for (const auto& [what, change, threads, replacements, generations] : cases) {
    SCOPED_TRACE(what);
    const Settings changed = live_settings_with(change);
    // The generation runs on through all the rows, so only the difference made by this change is
    // compared.
    const std::uint64_t generation_before = generation.current();
    ASSERT_TRUE(live.apply_settings_change(changed).has_value());
    EXPECT_EQ(live.settings_snapshot(), changed);
    EXPECT_EQ(on_disk(), changed);
    EXPECT_EQ(held_thread_names(), threads);
    EXPECT_EQ(bar_replacements, replacements);
    EXPECT_EQ(generation.current() - generation_before, generations);

    // And back, which sets off the same effects again.
    ASSERT_TRUE(live.apply_settings_change(default_settings()).has_value());
    // Only the number is checked here, since the way back need not start the same thread: leaving
    // Raw restarts the worker, while entering it stops the worker.
    EXPECT_EQ(held_thread_names().size(), 2 * threads.size());
    EXPECT_EQ(bar_replacements, 2 * replacements);
    EXPECT_EQ(live.settings_snapshot(), default_settings());
    // Drops the bodies without running them, so that each row starts with no held threads. The
    // mutex is not recursive and stays locked to the end of the pass, so held_thread_names must
    // not be called after this.
    const std::lock_guard lock(held_mutex);
    held.clear();
    bar_replacements = 0;
  }
  // Only the clean-up row switched the mode, once to Raw and once back, which makes 2.
  EXPECT_EQ(live.read_cleanup_mode().worker_generation, 2u);
}

TEST_F(LiveSettingsTest, OnlyTheLatestCleanUpModeChangeActsOnTheWorker) {
  const Settings local = default_settings();
  const Settings raw = live_settings_with([](Settings& s) { s.cleanup_mode = CleanupMode::Raw; });
  // launches_after includes the launch that puts a worker in place before the changes. In the last
  // case 1 therefore means that the running worker was kept and not replaced; in the third, 0
  // means that the outdated start launched nothing.
  const struct {
    const char* what;
    Settings start;
    bool worker_running;
    std::vector<Settings> changes;
    WorkerSlot::State state_after;
    std::size_t launches_after;
  } cases[] = {
      {"to raw stops the running worker", local, true, {raw}, WorkerSlot::State::Idle, 1},
      {"to local starts the worker", raw, false, {local}, WorkerSlot::State::Running, 1},
      {"raw to local and back before the first thread acts",
       raw,
       false,
       {local, raw},
       WorkerSlot::State::Idle,
       0},
      {"local to raw and back before the first thread acts",
       local,
       true,
       {raw, local},
       WorkerSlot::State::Running,
       1},
  };
  for (const auto& [what, start, worker_running, changes, state_after, launches_after] : cases) {
    SCOPED_TRACE(what);
    // Every case on a fresh slot and store, as the process has one of each.
    test::FakeProcessLauncher case_launcher(
        clock, [](std::string_view) { return test::FakeProcessLauncher::Reply{test::answer_line("ok")}; });
    WorkerGeneration case_generation;
    WorkerSlot worker([&] { return start_local_worker(case_launcher, plan()); }, clock, case_generation);
    StoreHandle<Settings> case_handle{settings_store, test::current_record_data_folder};
    case_handle.fill(start);
    std::vector<ThreadBody> threads;
    // The model and bar effects are left empty because these cases change nothing but the clean-up
    // mode. The spawn effect needs no lock, as the changes are all applied on this thread.
    LiveSettings case_live(
        case_handle, case_generation,
        {.worker = worker,
         .reload_asr_model = {},
         .replace_overlay_bar = {},
         .spawn = [&](std::string, ThreadBody body) { threads.push_back(std::move(body)); }});
    if (worker_running) worker.restart(case_generation.current());

    // All changes are applied before any thread body runs. With {local, raw} the generation has
    // already gone from 0 to 2 when the first body starts, so that body must leave the worker
    // alone and the second one decides.
    for (const Settings& change : changes) ASSERT_TRUE(case_live.apply_settings_change(change).has_value());
    EXPECT_EQ(threads.size(), changes.size());
    for (ThreadBody& thread : threads) thread();
    EXPECT_EQ(worker.state(), state_after);
    EXPECT_EQ(case_launcher.launches().size(), launches_after);
    // Compares the launcher's own count of live processes with the slot's state, which would
    // reveal a process left behind by a slot that calls itself idle.
    EXPECT_EQ(case_launcher.running_children(), state_after == WorkerSlot::State::Running ? 1u : 0u);
  }
}

TEST_F(LiveSettingsTest, ALockedStoreKeepsTheChangeInMemoryOnlyAndStillSetsOffItsEffects) {
  handle.fill(default_settings());
  lock_store("settings");
  const Settings changed = live_settings_with([](Settings& s) {
    s.cleanup_mode = CleanupMode::Raw;
    s.overlay_corner = OverlayCorner::TopRight;
  });
  // The caller gets the error, yet the record stays current in memory and its effects follow, so a
  // failed result does not mean that the change was dropped.
  const auto saved = live.apply_settings_change(changed);
  ASSERT_FALSE(saved.has_value());
  EXPECT_EQ(saved.error().text, "settings is locked pending storage-key resolution");
  EXPECT_EQ(live.settings_snapshot(), changed);
  EXPECT_FALSE(std::filesystem::exists(settings_path()));
  EXPECT_EQ(held_thread_names(), Names{worker_stop_thread});
  EXPECT_EQ(bar_replacements, 1);

  // The storage-issue reset then makes the defaults current, on disk too.
  ASSERT_TRUE(live.reset_settings_store().has_value());
  EXPECT_EQ(live.settings_snapshot(), default_settings());
  EXPECT_EQ(on_disk(), default_settings());
  EXPECT_FALSE(is_store_locked("settings"));
  // The first reset removed the lock, and a store that is not locked refuses another.
  EXPECT_EQ(live.reset_settings_store().error(), "settings is not locked");
}

// Changes from the hub and from voice commands may overlap. Whatever their interleaving, the file
// ends up holding the record that is current in memory, and the worker generation counts exactly the
// mode switches between successive records. The end of a burst is where a late write would show, so
// there are many short bursts.
TEST_F(LiveSettingsTest, OverlappingChangesLeaveTheFileAtTheRecordInMemory) {
  handle.fill(default_settings());
  constexpr int bursts = 40;
  constexpr int writers = 3;
  constexpr int changes_per_writer = 3;
  for (int burst = 0; burst < bursts; ++burst) {
    const auto writer = [&](int id) {
      for (int change = 0; change < changes_per_writer; ++change) {
        Settings settings = default_settings();
        // Writer 0 goes Local, Raw, Local while writer 1 goes Raw, Local, Raw. Whether a change
        // counts as a switch thus depends on which record came just before it.
        settings.cleanup_mode = (change + id) % 2 == 0 ? CleanupMode::Local : CleanupMode::Raw;
        // The name is different for every change, so comparing names alone is enough to tell
        // whether file and memory hold the same record.
        settings.display_name = fmt::format("burst {} writer {} change {}", burst, id, change);
        ASSERT_TRUE(live.apply_settings_change(std::move(settings)).has_value());
      }
    };
    std::vector<std::thread> threads;
    for (int id = 0; id < writers; ++id) threads.emplace_back(writer, id);
    // File and memory need to agree only once all writers are done; reading earlier could catch a
    // change between its two halves.
    for (std::thread& thread : threads) thread.join();

    ASSERT_EQ(on_disk().display_name, live.settings_snapshot().display_name) << "burst " << burst;
    const CleanupModeReading reading = live.read_cleanup_mode();
    // Each switch flips the mode, so an even generation must go with Local. For example, Local,
    // Raw, Raw, Local has two switches, not three; counting the repeated Raw would give an odd
    // number with Local.
    ASSERT_EQ(reading.cleanup_mode == CleanupMode::Local, reading.worker_generation % 2 == 0)
        << "every switch counted once, starting from local; burst " << burst;
  }
  // No held thread was run or cleared during the bursts, so there must be exactly one for each
  // counted switch.
  EXPECT_EQ(held_thread_names().size(), live.read_cleanup_mode().worker_generation);
}

}  // namespace
}  // namespace nuvra
