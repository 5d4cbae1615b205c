/*
 * Tests the speech model loader: which model file it picks, how it checks, loads and warms it, and
 * how its idle pass later re-warms the engine and worker or stops the worker. The fixture passes
 * lambdas that read its own fields, so a test steers a loader already built by changing settings,
 * corrupted or the hooks. The engine is really loaded from a tiny model, while file checks,
 * warm-ups, clock and worker children are scripted, which makes the expected times exact. Results
 * are read from log lines, counters and engine addresses. GoogleTest allows one standard error
 * capture at a time, so each one is read back before the next begins.
 */
#include "app/models/asr_model_loader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <latch>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "app/tests/local_worker/fake_worker.h"

namespace nuvra {
namespace {

namespace fs = std::filesystem;
using test::FakeClock;
using test::FakeProcessLauncher;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Its decoder stops at once, so loads and warm-ups are quick.
constexpr const char* tiny_model = NUVRA_TEST_MODELS_DIR "/tiny-whisper-quiet.bin";

// This text and the three below are compared with whole log lines, so a change of wording in the
// loader has to be made here too. This one is completed with the path that was looked for.
constexpr const char* not_found_prefix = "[kovi:win] ASR model not found at ";
constexpr const char* integrity_line =
    "[kovi:win] ASR model failed its integrity check \u2014 refusing to load a possibly-corrupted file";
constexpr const char* skipping_line = "[kovi:win] skipping ASR warm-up \u2014 already dictating";
constexpr const char* pending_line =
    "[kovi:win] ASR warm-up still pending after 60s \u2014 warming cleanup anyway";

// The program's own log lines among everything written to standard error (the engine adds timing lines).
std::vector<std::string> own_lines(const std::string& log) {
  // Order is kept, because tests check which message came first. A line counts only if the tag
  // stands at its very start, and an empty log gives an empty vector.
  std::vector<std::string> lines;
  std::istringstream stream(log);
  for (std::string line; std::getline(stream, line);) {
    if (line.starts_with("[kovi:win] ")) lines.push_back(line);
  }
  return lines;
}

// The loader over a temporary data folder, scripted model checks and engine warm-ups that count, and
// a worker slot of scripted children on a fake clock.
class AsrModelLoaderTest : public test::FakeWorkerTest {
 protected:
  fs::path models() const { return folder / "models"; }
  // Every name gets a copy of the same tiny model, so the contents cannot tell which file was
  // loaded; tests rely on the path in the log for that. Overwriting also restores a file that a
  // test has spoilt.
  void install_model(std::string_view name) {
    fs::copy_file(tiny_model, models() / name, fs::copy_options::overwrite_existing);
  }
  // Clears the folder between table rows. Names that are absent are no error for fs::remove. A new
  // file name used in a table must be listed here too, or it would stay behind as a fallback for
  // the next row.
  void remove_speech_models() {
    for (const char* name :
         {"ggml-large-v3-turbo.bin", "ggml-medium.bin", "ggml-small.bin", "ggml-base.bin"}) {
      fs::remove(models() / name);
    }
  }

  // The lambdas capture this and look at the fields when they are called, not when the loader is
  // built. Several loaders can therefore exist in one test and all follow the same settings,
  // counters and hooks.
  std::unique_ptr<AsrModelLoader> make_loader() {
    return std::make_unique<AsrModelLoader>(AsrModelServices{
        .data_folder = folder.path(),
        .clock = clock,
        .settings_snapshot = [this] { return settings; },
        .read_cleanup_mode =
            [this] {
              // The reading is built before the generation advances, so the caller gets a number
              // that is already out of date, as if the mode had been switched just after it was
              // read.
              CleanupModeReading reading{settings.cleanup_mode, generation.current()};
              if (mode_changes_after_reading) generation.advance();
              return reading;
            },
        .worker = slot,
        .worker_generation = generation,
        .verify_model_file =
            [this](ModelKind kind) {
              // The kind is noted before the verdict, so a refused file shows up in verified as
              // well.
              verified.push_back(kind);
              return !corrupted.contains(kind);
            },
        .activity = activity,
        .spanish = false,
        .load_engine =
            [this](std::string_view path) {
              auto loaded = load_asr_engine(path);
              // A failed load records nothing, so back() is the engine that was loaded last,
              // whether or not the loader kept it.
              if (loaded) loaded_contexts.push_back(loaded->context());
              // The hook runs when the model is loaded but not yet handed over. What it changes,
              // such as a key press, is in place before the loader can decide about the warm-up,
              // and a throw here destroys the engine with the local variable.
              if (during_load) during_load();
              return loaded;
            },
        .warm_up_engine = [this](const AsrEngine&) -> std::expected<void, std::string> {
          // Counted first, so attempts that throw or fail count too. The clock then moves by 250
          // ms, which is where the "250ms" in the expected log lines comes from.
          ++engine_warm_ups;
          clock.advance_ms(250);
          if (during_warm_up) during_warm_up();
          if (engine_warm_up_fails) return std::unexpected("boom");
          return {};
        },
    });
  }

  // One load attempt as its thread runs it, with the program's log lines it wrote.
  std::vector<std::string> load(AsrModelLoader& target) {
    ::testing::internal::CaptureStderr();
    // The number is taken just before the load runs, so successive calls of this helper count as
    // newer and newer loads and none is dropped as overtaken.
    target.asr_load_thread(target.take_load_sequence());
    return own_lines(::testing::internal::GetCapturedStderr());
  }

  // Gives the address of the engine in the slot, or null when there is none. The local handle is
  // gone on return, so the pointer serves for comparing identity and must not be used to decode.
  whisper_context* installed_context(const AsrModelLoader& target) const {
    const auto engine = target.current_asr_engine();
    return engine ? engine->context() : nullptr;
  }

  // Counts over all the requests the scripted children have received since the test began, so a
  // test with several rows has to subtract an earlier count. Each comparison adds 0 or 1.
  std::size_t worker_warm_ups() const {
    std::size_t count = 0;
    for (const auto& line : launcher.received_lines()) count += test::request_purpose(line) == "warmup";
    return count;
  }

  Settings settings = default_settings();
  bool mode_changes_after_reading = false;
  std::set<ModelKind> corrupted;
  // Kinds in the order they were checked; a test clears it between rows.
  std::vector<ModelKind> verified;
  // Addresses only, not owned. An entry may outlive its engine, so it is compared and never
  // followed.
  std::vector<whisper_context*> loaded_contexts;
  std::function<void()> during_load;
  std::function<void()> during_warm_up;
  int engine_warm_ups = 0;
  bool engine_warm_up_fails = false;
  DictationActivity activity;
  // Must stay the last member: members are initialised in declaration order, and make_loader hands
  // out the fields above. Being last it is also destroyed first, while those fields still exist.
  std::unique_ptr<AsrModelLoader> loader = make_loader();
};

TEST_F(AsrModelLoaderTest,
       LoadsTheConfiguredFileElseTheLargestPresentAndRefusesCatalogueFilesFailingTheirPin) {
  struct Case {
    const char* what;
    AsrModel configured;
    std::vector<std::string> present;
    std::set<ModelKind> corrupted;
    std::string loaded;  // empty: nothing is loaded
    std::vector<ModelKind> verified;
  };
  const Case cases[] = {
      {"configured small present",
       AsrModel::Small,
       {"ggml-small.bin", "ggml-medium.bin"},
       {},
       "ggml-small.bin",
       {ModelKind::AsrSmall}},
      {"configured base present",
       AsrModel::Base,
       {"ggml-base.bin", "ggml-small.bin"},
       {},
       "ggml-base.bin",
       {ModelKind::AsrBase}},
      // A fallback that is a catalogue file is held to that file's pin.
      {"small configured, only base present",
       AsrModel::Small,
       {"ggml-base.bin"},
       {},
       "ggml-base.bin",
       {ModelKind::AsrBase}},
      {"small configured, only a corrupted base present",
       AsrModel::Small,
       {"ggml-base.bin"},
       {ModelKind::AsrBase},
       "",
       {ModelKind::AsrBase}},
      {"base configured, small fallback",
       AsrModel::Base,
       {"ggml-small.bin"},
       {},
       "ggml-small.bin",
       {ModelKind::AsrSmall}},
      // A corrupted configured file is refused without trying the others.
      {"corrupted base configured beside a valid medium",
       AsrModel::Base,
       {"ggml-base.bin", "ggml-medium.bin"},
       {ModelKind::AsrBase},
       "",
       {ModelKind::AsrBase}},
      // Files outside the catalogue have no pin to check.
      {"largest fallback first",
       AsrModel::Base,
       {"ggml-large-v3-turbo.bin", "ggml-medium.bin", "ggml-small.bin"},
       {},
       "ggml-large-v3-turbo.bin",
       {}},
      {"medium before small",
       AsrModel::Small,
       {"ggml-medium.bin", "ggml-base.bin"},
       {},
       "ggml-medium.bin",
       {}},
  };
  // Each row gets a new loader, because an engine or a set warm signal left by the previous row
  // would hide a load that did nothing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    remove_speech_models();
    for (const auto& name : c.present) install_model(name);
    settings.asr_model = c.configured;
    corrupted = c.corrupted;
    verified.clear();
    engine_warm_ups = 0;
    auto fresh = make_loader();

    const auto lines = load(*fresh);
    // The signal is set on the refused rows as well, since the start-up warm-up waits for the end
    // of the attempt and not for its success.
    EXPECT_TRUE(fresh->asr_warm_signal().warmed());
    // Only the chosen file is checked. With small configured and just base present, small is
    // absent, base is chosen, and the list is AsrBase alone.
    EXPECT_EQ(verified, c.verified);
    if (c.loaded.empty()) {
      EXPECT_THAT(lines, ElementsAre(integrity_line));
      EXPECT_FALSE(fresh->current_asr_engine());
      EXPECT_EQ(engine_warm_ups, 0);
    } else {
      ASSERT_EQ(lines.size(), 2u);
      EXPECT_EQ(lines[0], "[kovi:win] ASR ready (" + (models() / c.loaded).string() + ")");
      EXPECT_EQ(lines[1], "[kovi:win] ASR warmed up in 250ms \u2014 first dictation skips this");
      ASSERT_TRUE(fresh->current_asr_engine());
      EXPECT_EQ(installed_context(*fresh), loaded_contexts.back());
      EXPECT_EQ(engine_warm_ups, 1);
    }
  }
}

TEST_F(AsrModelLoaderTest, WithoutAnyModelLogsTheBaseModelPath) {
  const auto lines = load(*loader);
  EXPECT_THAT(lines, ElementsAre(not_found_prefix + (models() / "ggml-base.bin").string()));
  EXPECT_FALSE(loader->current_asr_engine());
  // Without this mark, a start-up warm-up would sit out its full 60 seconds for a model that is
  // not coming.
  EXPECT_TRUE(loader->asr_warm_signal().warmed());
  EXPECT_THAT(verified, IsEmpty());
}

TEST_F(AsrModelLoaderTest, AFailedLoadKeepsThePreviousEngine) {
  install_model("ggml-small.bin");
  load(*loader);
  whisper_context* const first = installed_context(*loader);
  // Needed for the comparisons below: if the first load had left the slot empty, null would equal
  // null and they would pass without proving anything.
  ASSERT_NE(first, nullptr);

  // The scripted check still accepts the file, so these bytes reach the real engine loader and
  // fail there. The second half fails one step earlier, at the check; both must leave the first
  // engine in place.
  test::write_bytes(models() / "ggml-small.bin", "this is not a model");
  auto lines = load(*loader);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(lines[0], ::testing::StartsWith("[kovi:win] ASR load failed: failed to load whisper model: "));
  EXPECT_EQ(installed_context(*loader), first);

  corrupted = {ModelKind::AsrSmall};
  EXPECT_THAT(load(*loader), ElementsAre(integrity_line));
  EXPECT_EQ(installed_context(*loader), first);
}

TEST_F(AsrModelLoaderTest, WarmsTheNewEngineOnceUnlessThePushToTalkKeyWasPressed) {
  install_model("ggml-small.bin");
  const std::string ready = "[kovi:win] ASR ready (" + (models() / "ggml-small.bin").string() + ")";

  engine_warm_up_fails = true;
  EXPECT_THAT(load(*loader), ElementsAre(ready, "[kovi:win] ASR warm-up failed (harmless): boom"));
  EXPECT_TRUE(loader->current_asr_engine()) << "a failed warm-up keeps the engine";
  EXPECT_EQ(engine_warm_ups, 1);

  // A first press while the model loads: no warm-up, and the start-up warm-up is released all the same.
  during_load = [this] { activity.ptt_pressed_once = true; };
  auto fresh = make_loader();
  EXPECT_THAT(load(*fresh), ElementsAre(ready, skipping_line));
  // Still 1 from the first loader, which shows that the second one did not even try. The warm-up
  // is still set to fail here, so an attempt would also have changed the log.
  EXPECT_EQ(engine_warm_ups, 1);
  EXPECT_TRUE(fresh->current_asr_engine());
  EXPECT_TRUE(fresh->asr_warm_signal().warmed());
}

TEST_F(AsrModelLoaderTest, ALoadThatPanicsStillReleasesTheStartUpWarmUpAndTheDecoder) {
  install_model("ggml-small.bin");
  const auto panic = [] { throw std::runtime_error("out of memory"); };
  struct Case {
    const char* what;
    bool in_load;
  };
  for (const Case c : {Case{"while loading", true}, Case{"while warming up", false}}) {
    SCOPED_TRACE(c.what);
    (c.in_load ? during_load : during_warm_up) = panic;
    auto fresh = make_loader();
    // Called directly and not through load(), where the throw would skip reading the capture back
    // and leave it open for the next test.
    EXPECT_THROW(fresh->asr_load_thread(fresh->take_load_sequence()), std::runtime_error);
    EXPECT_TRUE(fresh->asr_warm_signal().warmed());
    // The lock comes from a free function and not from a loader, so one left held would stall
    // later tests. Trying it, and not waiting for it, turns that into a failed expectation.
    std::unique_lock decoder(asr_decode_lock(), std::try_to_lock);
    EXPECT_TRUE(decoder.owns_lock());
    during_load = during_warm_up = nullptr;
  }
}

TEST_F(AsrModelLoaderTest, APressWhileTheWarmUpWaitsForTheDecoderSkipsIt) {
  install_model("ggml-small.bin");
  std::unique_lock decoding(asr_decode_lock());  // a dictation decodes
  ::testing::internal::CaptureStderr();
  // The load needs its own thread because it will block on the decoder lock that this thread
  // holds.
  std::thread load_thread([&] { loader->asr_load_thread(loader->take_load_sequence()); });
  while (!loader->current_asr_engine()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The engine is in the slot before the warm-up gets the decoder, which is why the loop above can
  // end while the lock is held. The press has to come before the unlock; the other way round, the
  // warm-up could start first.
  activity.ptt_pressed_once = true;
  decoding.unlock();
  load_thread.join();
  const auto lines = own_lines(::testing::internal::GetCapturedStderr());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], skipping_line);
  EXPECT_EQ(engine_warm_ups, 0);
}

TEST_F(AsrModelLoaderTest, AnOverlappingLoadOvertakenByANewerOneIsDropped) {
  install_model("ggml-small.bin");
  install_model("ggml-base.bin");
  // Both numbers are taken before either load runs, which is all it takes to make them overlap.
  // The loads can then run one after the other on this thread, newer first, with no timing
  // involved.
  const std::uint64_t older = loader->take_load_sequence();
  const std::uint64_t newer = loader->take_load_sequence();

  settings.asr_model = AsrModel::Base;
  loader->asr_load_thread(newer);
  whisper_context* const base = installed_context(*loader);
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(engine_warm_ups, 1);

  settings.asr_model = AsrModel::Small;
  ::testing::internal::CaptureStderr();
  loader->asr_load_thread(older);
  // The single line also shows that the overtaken load does not announce itself as ready.
  const auto lines = own_lines(::testing::internal::GetCapturedStderr());
  EXPECT_THAT(lines, ElementsAre("[kovi:win] ASR model " + (models() / "ggml-small.bin").string() +
                                 " dropped \u2014 a newer load has replaced it"));
  EXPECT_EQ(installed_context(*loader), base);
  EXPECT_EQ(engine_warm_ups, 1) << "a dropped engine is not warmed";

  // Loads that finish in the order they were started each replace the engine.
  load(*loader);
  EXPECT_EQ(installed_context(*loader), loaded_contexts.back());
  EXPECT_NE(installed_context(*loader), base);
}

TEST_F(AsrModelLoaderTest, ASpawnedLoadFillsTheSlotOnItsOwnThread) {
  install_model("ggml-small.bin");
  loader->spawn_asr_model_load();
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // The load runs in real time on another thread, so the limit uses the real clock and not the
  // fake one; it turns a load that never finishes into a failure.
  while (!loader->asr_warm_signal().warmed() && std::chrono::steady_clock::now() < limit) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(loader->asr_warm_signal().warmed());
  // The signal alone proves little, as it is also set when no model is found. The engine in the
  // slot is what shows that the load succeeded.
  EXPECT_TRUE(loader->current_asr_engine());
}

TEST(AsrWarmSignal, AWaitEndsAfterItsLimitOrWithinOneStepOfTheMark) {
  // Sleeping on this clock moves it forward at once, so the waiting steps must add up to exactly
  // 60,000 ms without real waiting.
  FakeClock advancing;
  AsrWarmSignal signal;
  EXPECT_FALSE(signal.wait_for_warmed(advancing, 60'000));
  EXPECT_EQ(advancing.monotonic_ms(), 60'000u);
  signal.mark_asr_warmed();
  EXPECT_TRUE(signal.wait_for_warmed(advancing, 60'000));
  EXPECT_EQ(advancing.monotonic_ms(), 60'000u) << "a set signal does not wait";

  FakeClock blocking(FakeClock::SleepMode::Block);
  AsrWarmSignal later;
  auto waited = std::async(std::launch::async, [&] { return later.wait_for_warmed(blocking, 60'000); });
  // Makes sure that the waiter has seen the unset signal and gone to sleep. Marked earlier, the
  // signal could be seen on the first look, and the wait would end with no step taken.
  ASSERT_TRUE(blocking.wait_for_sleepers(1));
  later.mark_asr_warmed();
  // The waiter polls and is not woken by the mark, so it returns only when its current sleep ends.
  // One step is enough, and the clock ends at exactly one step.
  blocking.advance_ms(AsrWarmSignal::poll_step_ms);
  EXPECT_TRUE(waited.get());
  EXPECT_EQ(blocking.monotonic_ms(), AsrWarmSignal::poll_step_ms);
}

TEST_F(AsrModelLoaderTest, TheStartUpWarmUpWaitsForTheLoadThenWarmsALocalWorker) {
  struct Case {
    const char* what;
    bool loaded;
    CleanupMode mode;
    std::uint64_t waited_ms;
    std::size_t launches;
  };
  const Case cases[] = {
      {"load done, clean-up local", true, CleanupMode::Local, 0, 1},
      {"load still pending, clean-up local", false, CleanupMode::Local, 60'000, 1},
      {"load still pending, clean-up raw", false, CleanupMode::Raw, 60'000, 0},
      {"load done, clean-up raw", true, CleanupMode::Raw, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto fresh = make_loader();
    // No speech model is installed here, so this load ends with the "not found" message. It still
    // sets the signal, and that is all the start-up warm-up waits for.
    if (c.loaded) load(*fresh);
    settings.cleanup_mode = c.mode;
    const std::size_t launches = launcher.launches().size();
    const std::size_t warm_ups = worker_warm_ups();
    const std::uint64_t start = clock.monotonic_ms();

    ::testing::internal::CaptureStderr();
    fresh->startup_warmup_thread();
    const auto lines = own_lines(::testing::internal::GetCapturedStderr());
    EXPECT_EQ(clock.monotonic_ms() - start, c.waited_ms);
    // Both sides are true or both false: the pending line comes first exactly when the wait ran
    // out, in raw mode too. The emptiness check keeps front() from being called on an empty
    // vector.
    EXPECT_EQ(c.waited_ms > 0, !lines.empty() && lines.front() == pending_line);
    EXPECT_EQ(launcher.launches().size() - launches, c.launches);
    EXPECT_EQ(worker_warm_ups() - warm_ups, c.launches);
    if (c.launches > 0) {
      EXPECT_THAT(lines.back(), HasSubstr("[kovi:win] startup: cleanup prefix warmed in "));
    }
    // The predicate agrees whatever number it is given, so the worker stops here. The next row
    // counts new launches and would see none if this worker were still running.
    slot.try_stop([](std::uint64_t) { return true; });
  }
}

TEST_F(AsrModelLoaderTest, TheIdlePassStopsAWorkerThatCleanUpDoesNotUseAfter120001ms) {
  struct Case {
    const char* what;
    CleanupMode mode;
    std::uint64_t last_transform_ms;
    std::uint64_t now_ms;
    bool mode_changes;
    bool stopped;
  };
  // The limit is passed only when more than 120,000 ms have gone by: 520,000 - 400,000 = 120,000
  // keeps the worker, 520,001 stops it. For a use at 700,000, a plain unsigned difference from
  // 520,001 would wrap to a huge value and stop a worker that was just used.
  const Case cases[] = {
      {"raw, never used, 120,000 ms up", CleanupMode::Raw, 0, 120'000, false, false},
      {"raw, never used, 120,001 ms up", CleanupMode::Raw, 0, 120'001, false, true},
      {"raw, used 120,000 ms ago", CleanupMode::Raw, 400'000, 520'000, false, false},
      {"raw, used 120,001 ms ago", CleanupMode::Raw, 400'000, 520'001, false, true},
      {"raw, used later than now", CleanupMode::Raw, 700'000, 520'001, false, false},
      {"local", CleanupMode::Local, 0, 10'000'000, false, false},
      // A switch to local after the mode was read keeps the worker it asked for.
      {"raw, mode changed meanwhile", CleanupMode::Raw, 0, 10'000'000, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    slot.restart(generation.current());
    ASSERT_EQ(slot.state(), WorkerSlot::State::Running);
    slot.set_last_transform_ms(c.last_transform_ms);
    settings.cleanup_mode = c.mode;
    // The mode setting itself stays raw in the last row, so it is the advanced generation alone
    // that keeps the worker running.
    mode_changes_after_reading = c.mode_changes;
    activity.last_idle_ms = c.now_ms;  // no re-warm in this test
    loader->idle_rewarm_pass(c.now_ms);
    EXPECT_EQ(slot.state(), c.stopped ? WorkerSlot::State::Idle : WorkerSlot::State::Running);
  }
}

TEST_F(AsrModelLoaderTest, TheIdlePassLeavesAWorkerAloneWhileARequestRuns) {
  std::latch in_request(1), release(1);
  launcher.set_script([&](std::string_view) {
    // Tells the test that the request has reached the child, which then holds its answer back
    // until released. The latch is made for one request, so the script must not be run for a
    // second.
    in_request.count_down();
    release.wait();
    return FakeProcessLauncher::Reply{test::answer_line("done")};
  });
  slot.restart(generation.current());
  settings.cleanup_mode = CleanupMode::Raw;
  const std::vector<ChatMessage> messages{{"user", "shorten this"}};
  auto answer = std::async(std::launch::async, [&] { return slot.request(messages, "transform"); });
  in_request.wait();
  // Raw mode and 1,000,000 ms without use would stop an idle worker. The pass must also return
  // without waiting for the request, since the release comes only after it.
  loader->idle_rewarm_pass(1'000'000);
  release.count_down();
  EXPECT_EQ(answer.get(), "done");
  EXPECT_EQ(slot.state(), WorkerSlot::State::Running) << "the pass during the request stopped nothing";
  loader->idle_rewarm_pass(1'000'000);
  EXPECT_EQ(slot.state(), WorkerSlot::State::Idle);
}

// A series of idle wake-ups: at each, how many engine and worker warm-ups have run so far.
struct Wake {
  // Wake times must rise within a case, and the counts are running totals: {300'000, 1, 1}
  // followed by {330'000, 1, 1} means that the second wake-up warmed nothing.
  std::uint64_t at_ms;
  int engine_warm_ups;
  std::size_t worker_warm_ups;
};
struct RewarmCase {
  const char* what;
  bool engine_loaded;
  bool engine_warm_up_fails;
  bool dictation_running;
  std::uint64_t last_idle_ms;
  std::vector<Wake> wakes;
};

// GoogleTest finds this by argument lookup and prints the label of a failing case in place of its
// raw bytes.
void PrintTo(const RewarmCase& c, std::ostream* out) { *out << c.what; }

class IdleRewarmTest : public AsrModelLoaderTest, public ::testing::WithParamInterface<RewarmCase> {};

TEST_P(IdleRewarmTest, RewarmsFiveMinutesAfterTheLastDictationAtMostOncePerFiveMinutes) {
  const RewarmCase& c = GetParam();
  activity.ptt_pressed_once = true;  // the load itself warms nothing
  if (c.engine_loaded) {
    install_model("ggml-small.bin");
    load(*loader);
    ASSERT_TRUE(loader->current_asr_engine());
  }
  // The expected worker counts start from 0, so they also show that starting the worker sends no
  // warm-up request of its own.
  slot.restart(generation.current());
  engine_warm_up_fails = c.engine_warm_up_fails;
  activity.last_idle_ms = c.last_idle_ms;
  activity.machine_active = [&] { return c.dictation_running; };

  ::testing::internal::CaptureStderr();
  for (const Wake& wake : c.wakes) {
    SCOPED_TRACE(wake.at_ms);
    // Moves the clock up to the wake time, less what warm-ups have already used: after the one at
    // 300,000 it stands at 300,250, so reaching 330,000 takes 29,750. The subtraction is unsigned,
    // so a wake time behind the clock would wrap.
    clock.advance_ms(wake.at_ms - clock.monotonic_ms());
    loader->idle_rewarm_pass(wake.at_ms);
    EXPECT_EQ(engine_warm_ups, wake.engine_warm_ups);
    EXPECT_EQ(worker_warm_ups(), wake.worker_warm_ups);
  }
  const auto lines = own_lines(::testing::internal::GetCapturedStderr());
  const std::string engine_line = c.engine_warm_up_fails
                                      ? "[kovi:win] idle re-warm: ASR failed (harmless): boom"
                                      : "[kovi:win] idle re-warm: ASR in 250ms";
  // Each attempt writes one line, success or failure, so the number of lines must equal the number
  // of attempts.
  EXPECT_EQ(std::ranges::count(lines, engine_line), engine_warm_ups) << ::testing::PrintToString(lines);
  if (c.engine_warm_up_fails) {
    // A failed warm-up does not record its time, so the five-minute pause does not apply and the
    // engine is tried again at each wake-up: 1, 2, 3. The worker keeps its own pause and stays at
    // 1.
    EXPECT_EQ(loader->last_asr_rewarm_ms(), 0u);
  }
  EXPECT_EQ(slot.state(), WorkerSlot::State::Running) << "clean-up is local";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IdleRewarmTest,
    ::testing::Values(
        RewarmCase{"from start-up",
                   true,
                   false,
                   false,
                   0,
                   {{299'999, 0, 0}, {300'000, 1, 1}, {330'000, 1, 1}, {599'999, 1, 1}, {600'250, 2, 2}}},
        RewarmCase{"after a dictation",
                   true,
                   false,
                   false,
                   400'000,
                   {{300'000, 0, 0}, {699'999, 0, 0}, {700'000, 1, 1}, {730'000, 1, 1}}},
        RewarmCase{"engine warm-up fails",
                   true,
                   true,
                   false,
                   0,
                   {{300'000, 1, 1}, {330'000, 2, 1}, {360'000, 3, 1}}},
        RewarmCase{"no engine loaded", false, false, false, 0, {{300'000, 0, 1}, {330'000, 0, 1}}},
        RewarmCase{"a dictation runs", true, false, true, 0, {{300'000, 0, 0}, {330'000, 0, 0}}}),
    [](const ::testing::TestParamInfo<RewarmCase>& info) {
      // Test names may hold only letters, digits and underscores, so "from start-up" becomes
      // "from_start_up". Labels must still differ after this change, as names within a suite have
      // to be unique.
      std::string name = info.param.what;
      for (char& ch : name) {
        // isalnum is defined for unsigned char values and EOF only, and a plain char may be
        // negative, hence the cast.
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

}  // namespace
}  // namespace nuvra
