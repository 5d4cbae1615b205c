/*
 * Drives dictations through the pipeline from the opening of the microphone to the paste, and
 * compares the traces they leave: clipboard writes, recorded sessions, key batches, clock waits,
 * bar states and log lines. A test scripts the harness first, because the final pass reads the
 * script when it runs, then opens, speaks and releases in that order. The harness queues thread
 * bodies and runs them on the test's thread, so the results are complete once the release returns.
 * Tests about thread handles and races instead build a second pipeline from the harness's services
 * with real threads; it works on the same sessions object, which is where they look for leftovers.
 */
#include "app/dictation/dictation_pipeline.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <future>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/tests/dictation/dictation_pipeline_fixture.h"

namespace nuvra {
namespace {

using test::heard;
using test::microphone_at;
using test::PipelineHarness;

using Strings = std::vector<std::string>;

class DictationPipelineTest : public test::VoiceActionTest {};

// One hold dictation of `seconds` that the engine hears as `transcript`.
void dictate(PipelineHarness& harness, std::string transcript, double seconds = 2.0) {
  // Has to be set before the release, since the recorded session carries the application that was
  // in front at that moment.
  harness.foreground.set_foreground("writer");
  // One segment of 200 centiseconds, which matches the default two seconds of speech. A final pass
  // that starts at offset 0 keeps it, because its end lies after the offset.
  harness.decoder->final_heard = std::vector<AsrSegment>{heard(std::move(transcript), 0, 200)};
  harness.open(1);
  harness.speak(seconds);
  // Runs the final pass to its end, so callers can check results straight after this function
  // without waiting.
  harness.release(1);
}

// Looks for the log line's fixed beginning only, so it answers whether a command ran but not which
// one; the key batches and routed calls tell that.
bool dispatched(const PipelineHarness& harness) {
  return harness.log_text().find("[kovi:win] voice command: ") != std::string::npos;
}

// One transcript with everything its delivery must leave behind. An empty optional means that the
// thing must be absent, not that it goes unchecked.
struct DeliveryRow {
  std::string name;
  std::string transcript;
  std::optional<std::string> transformed;  // what the dictated transform answers
  Strings pasted;                          // put on the clipboard, in order
  std::optional<std::string> recorded;     // the session's text
  std::optional<TransformOutput> recorded_transform;
  bool dispatched;
  Strings keys;  // key batches sent
  std::vector<std::uint64_t>
      waits;    // the clock's sleeps: 60 before Ctrl+V, 100 before the dispatch, 1,500 of "done"
  Strings bar;  // every bar state of the dictation
  std::optional<std::string> last_paste;
};

// GoogleTest finds this by argument lookup and prints the row's name in its messages; without it a
// row would be shown as raw bytes.
void PrintTo(const DeliveryRow& row, std::ostream* out) { *out << row.name; }

// The bar states of a dictation that had something to deliver. A command with no text skips
// "done", and with it the 1,500 wait.
const Strings done_bar = {"recording", "transcribing", "done", "idle"};

// Read a row as a timeline. "Call mom kovi enter" puts "Call mom" on the clipboard, waits 60,
// sends Ctrl+V, waits 100 so the paste lands before the command, sends Enter, then shows "done"
// for 1,500. "kovi new task buy milk" pastes nothing, so neither the 60 nor the 100 appears, yet
// "buy milk" is still recorded.
const DeliveryRow delivery_rows[] = {
    {"PlainDictationIsPastedAndRecorded",
     "Hello world.",
     std::nullopt,
     {"Hello world."},
     "Hello world.",
     std::nullopt,
     false,
     {"Ctrl+V"},
     {60, 1'500},
     done_bar,
     "Hello world."},
    {"InlineCommandTakesTheTextAndRunsAtOnce",
     "kovi new task buy milk",
     std::nullopt,
     {},
     "buy milk",
     std::nullopt,
     true,
     {},
     {1'500},
     done_bar,
     std::nullopt},
    {"CommandAfterTextRunsAfterThePaste",
     "Call mom kovi enter",
     std::nullopt,
     {"Call mom"},
     "Call mom",
     std::nullopt,
     true,
     {"Ctrl+V", "Enter"},
     {60, 100, 1'500},
     done_bar,
     "Call mom"},
    {"UndoWithTextDropsIt",
     "Done. Kovi, undo.",
     std::nullopt,
     {},
     std::nullopt,
     std::nullopt,
     true,
     {},
     {1'500},
     done_bar,
     std::nullopt},
    {"CommandWithoutTextIsDispatchedAndTheBarIdlesAtOnce",
     "kovi enter",
     std::nullopt,
     {},
     std::nullopt,
     std::nullopt,
     true,
     {"Enter"},
     {},
     {"recording", "transcribing", "idle"},
     std::nullopt},
    {"DictatedTranslationIsPastedAndRecordedAsItsTransform",
     "Hola amigo kovi translate",
     "Hello friend",
     {"Hello friend"},
     "Hola amigo",
     TransformOutput{TransformKind::TranslateEs, "Hello friend"},
     true,
     {"Ctrl+V"},
     {60, 100, 1'500},
     done_bar,
     "Hello friend"},
    {"FailedTranslationPastesTheDictatedText",
     "Hola amigo kovi translate",
     std::nullopt,
     {"Hola amigo"},
     "Hola amigo",
     std::nullopt,
     true,
     {"Ctrl+V"},
     {60, 100, 1'500},
     done_bar,
     "Hola amigo"},
};

// Joins the shared fixture to the table's parameter, so the rows get the same set-up as the plain
// tests.
class DictationDeliveryTest : public DictationPipelineTest,
                              public ::testing::WithParamInterface<DeliveryRow> {};

TEST_P(DictationDeliveryTest, FollowsTheDeliveryTable) {
  const DeliveryRow& row = GetParam();
  PipelineHarness harness;
  // The transform's answer is read while the final pass runs, so it must be in place before the
  // dictation. An empty value makes the transform fail, and the dictated text is pasted instead.
  harness.transformed = row.transformed;
  dictate(harness, row.transcript);

  EXPECT_EQ(harness.clipboard_writes(), row.pasted);
  const std::vector<SessionRecord> sessions = harness.recorded();
  if (row.recorded) {
    // Stops the row here on a wrong count, because the next lines index the first session.
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].text, *row.recorded);
    EXPECT_EQ(sessions[0].app, "writer");
    // Two seconds at 16,000 samples a second are 32,000 samples, or 2,000 ms. The length comes
    // from the audio; the fake clock's waits do not add to it.
    EXPECT_EQ(sessions[0].duration_ms, 2'000u);
    EXPECT_EQ(sessions[0].transform, row.recorded_transform);
  } else {
    EXPECT_TRUE(sessions.empty());
  }
  EXPECT_EQ(dispatched(harness), row.dispatched);
  EXPECT_EQ(harness.actions.key_batches(), row.keys);
  // Compares the whole list in order, so an extra, missing or swapped wait fails the row as well
  // as a wrong length.
  EXPECT_EQ(harness.actions.clock.sleeps(), row.waits);
  EXPECT_EQ(harness.bar_states(), row.bar);
  EXPECT_EQ(harness.action_services.last_paste.text(), row.last_paste);
  // Exactly one end report, for session 1 and not marked as failed. A failed translation also
  // counts as a normal end, because the dictated text still went out.
  EXPECT_EQ(harness.finished, (std::vector<ptt::Finished>{{1, false}}));
}

// Test names come from the rows, so a new row needs a unique name made of letters and digits, as
// GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Rows, DictationDeliveryTest, ::testing::ValuesIn(delivery_rows),
                         [](const auto& info) { return info.param.name; });

TEST_F(DictationPipelineTest, NeverLogsTheDictatedText) {
  PipelineHarness harness;
  harness.settings.cleanup_mode = CleanupMode::Raw;
  // "sand bar" and "Zanzibar" both have eight characters, so the transcript counts 51 characters
  // before and after the dictionary step and both log lines expect the same number.
  harness.use_dictionary(DictionaryStore{{{"Zanzibar", {"sand bar"}, DictionarySource::Manual}}});
  dictate(harness, "meet me at the sand bar kovi new paragraph tomorrow");
  const std::string log = harness.log_text();
  EXPECT_NE(log.find("[kovi:win] TRANSCRIPT: (51 chars)"), std::string::npos) << log;
  EXPECT_NE(log.find("[kovi:win] DICTIONARY: (51 chars)"), std::string::npos) << log;
  EXPECT_NE(log.find("[kovi:win] CLEANED:   ("), std::string::npos) << log;
  // One word the dictionary replaces, one it puts in and one it leaves alone, so a leak at either
  // stage would show.
  for (const char* word : {"sand", "Zanzibar", "tomorrow"})
    EXPECT_EQ(log.find(word), std::string::npos) << word;
  // Shows that the stages really ran: the dictionary word is in the text and the spoken "new
  // paragraph" has become a blank line.
  EXPECT_EQ(harness.clipboard_writes(), (Strings{"meet me at the Zanzibar\n\ntomorrow"}));
}

TEST_F(DictationPipelineTest, ATagIsRecordedWithTheDictationAndAnnounced) {
  PipelineHarness harness;
  dictate(harness, "Meeting notes kovi tag Work!");
  ASSERT_EQ(harness.recorded().size(), 1u);
  EXPECT_EQ(harness.recorded()[0].text, "Meeting notes");
  // The tag is stored in lower case without the closing mark, so "Work!" becomes "work", and the
  // spoken command is cut from both the recorded and the pasted text.
  EXPECT_EQ(harness.recorded()[0].tag, "work");
  EXPECT_EQ(harness.statuses(), (Strings{"Tagged ok"}));
  EXPECT_EQ(harness.clipboard_writes(), (Strings{"Meeting notes"}));
}

// Texts the user chose the wording of: a snippet's expansion and a blank e-mail's body get the
// layout markers and nothing else, even with the local clean-up on.
TEST_F(DictationPipelineTest, SnippetsAndEmailBodiesNeverReachTheWorker) {
  struct Case {
    std::string transcript;
    Strings pasted;
    Strings routed;
    std::uint64_t snippets_counted;
  };
  // The first text expands to "1 Main St" and is pasted with its line break, counting one snippet.
  // The second goes to the e-mail action with its paragraph break, so the clipboard stays empty
  // and the call appears among the routed ones.
  const Case cases[] = {
      {"my address kovi new line see you", {"1 Main St\nsee you"}, {}, 1},
      {"kovi email hello kovi new paragraph see you", {}, {"execute_blank_email(hello\n\nsee you)"}, 0},
  };
  for (const Case& c : cases) {
    PipelineHarness harness;
    // Clean-up has to be on at this point; with the harness's default of Raw, a worker count of
    // zero would prove nothing.
    harness.settings.cleanup_mode = CleanupMode::Local;
    harness.settings.cleanup_level = CleanupLevel::High;
    harness.use_snippets(SnippetStore{{{"my address", "1 Main St"}}});
    dictate(harness, c.transcript);
    EXPECT_EQ(harness.worker_starts, 0) << c.transcript;
    EXPECT_EQ(harness.clipboard_writes(), c.pasted) << c.transcript;
    EXPECT_EQ(harness.actions.routed_calls, c.routed) << c.transcript;
    EXPECT_EQ(harness.stats_record().lifetime_snippets_expanded, c.snippets_counted) << c.transcript;
  }
  // Ordinary dictation does ask the worker (which cannot start here, so the text goes out as heard).
  PipelineHarness harness;
  harness.settings.cleanup_mode = CleanupMode::Local;
  harness.settings.cleanup_level = CleanupLevel::High;
  dictate(harness, "plain words");
  // The counterpart to the zeros above: under the same settings the counter does move for plain
  // words, so it is a working measure.
  EXPECT_EQ(harness.worker_starts, 1);
  EXPECT_EQ(harness.clipboard_writes(), (Strings{"plain words"}));
}

TEST_F(DictationPipelineTest, APasteFailureIsLoggedAndTheDictationGoesOn) {
  PipelineHarness harness;
  // Gives the last paste a known value, so that overwriting it and clearing it can both be
  // noticed.
  harness.action_services.last_paste.remember("Earlier.");
  harness.actions.clipboard.fail_writes(ClipboardError::Refused);
  dictate(harness, "Call mom kovi enter");
  EXPECT_NE(harness.log_text().find("[kovi:win] paste failed: "), std::string::npos);
  // The session is kept although the paste failed, so the user's words are not lost with it.
  EXPECT_EQ(harness.recorded().size(), 1u);
  EXPECT_EQ(harness.action_services.last_paste.text(), "Earlier.") << "what never landed is not pasted again";
  // The command still runs, but no Ctrl+V is sent: with the clipboard write refused, the keys
  // would paste whatever was there before.
  EXPECT_EQ(harness.actions.key_batches(), (Strings{"Enter"}));
  EXPECT_EQ(harness.actions.clock.sleeps(), (std::vector<std::uint64_t>{1'500}))
      << "nothing landed to wait for";
  EXPECT_EQ(harness.finished, (std::vector<ptt::Finished>{{1, false}}));
}

// Neither a rewritten text whose paste failed nor the dictation it was made from becomes the text
// "Paste again" repeats.
TEST_F(DictationPipelineTest, AFailedPasteOfARewrittenTextLeavesTheLastPasteAsItWas) {
  // Runs with and without an earlier paste, because a failed one must neither replace a remembered
  // text nor create one where there was none.
  for (const bool ever_pasted : {false, true}) {
    PipelineHarness harness;
    if (ever_pasted) harness.action_services.last_paste.remember("Earlier.");
    harness.transformed = "Hello friend";
    harness.actions.clipboard.fail_writes(ClipboardError::Refused);
    dictate(harness, "Hola amigo kovi translate");
    EXPECT_EQ(harness.action_services.last_paste.text(),
              ever_pasted ? std::optional<std::string>("Earlier.") : std::nullopt);
  }
}

// Ways a dictation ends without delivering anything. A failure is reported as one, with the bar idle.
TEST_F(DictationPipelineTest, EndsWithoutDeliveringWhenNothingCanBeHeard) {
  // The two flags choose where the dictation stops, and `heard` is what the engine would answer if
  // it got that far. `failed` is the flag expected in the end report.
  struct Case {
    std::string name;
    bool microphone_fails;
    bool engine_loaded;
    std::expected<std::vector<AsrSegment>, std::string> heard;
    bool failed;
    Strings bar;
    Strings statuses;
    std::string log;
  };
  // The transcript filter removes this marker, so the decode succeeds with an empty text. That is
  // why the last case logs 0 chars and is not reported as a failure.
  const std::vector<AsrSegment> blank = {heard("[BLANK_AUDIO]", 0, 200)};
  const Case cases[] = {
      {"microphone never started",
       true,
       true,
       blank,
       true,
       {"idle", "idle"},
       {},
       "[kovi:win] no audio for this utterance (the microphone never started)"},
      {"no engine",
       false,
       false,
       blank,
       true,
       {"recording", "idle"},
       {"No transcription model failed"},
       "[kovi:win] no ASR engine loaded (missing, corrupted, or still loading) \u2014 dropping this "
       "utterance"},
      {"transcription failed",
       false,
       true,
       std::unexpected(std::string("whisper full: out of memory")),
       true,
       {"recording", "transcribing", "idle"},
       {},
       "[kovi:win] transcription failed: whisper full: out of memory"},
      {"empty transcript",
       false,
       true,
       blank,
       false,
       {"recording", "transcribing", "idle"},
       {},
       "[kovi:win] TRANSCRIPT: (0 chars)"},
  };
  for (const Case& c : cases) {
    auto script = microphone_at(16'000);
    if (c.microphone_fails) script.build_error = "device busy";
    PipelineHarness harness(script);
    harness.engine_loaded = c.engine_loaded;
    harness.decoder->final_heard = c.heard;
    harness.open(1);
    // Speaking asserts that a stream is open, so the case whose microphone fails must skip it. The
    // release still follows, since the user lets go of the key either way.
    if (!c.microphone_fails) harness.speak(1.0);
    harness.release(1);

    EXPECT_EQ(harness.finished, (std::vector<ptt::Finished>{{1, c.failed}})) << c.name;
    EXPECT_EQ(harness.bar_states(), c.bar) << c.name;
    EXPECT_EQ(harness.statuses(), c.statuses) << c.name;
    EXPECT_NE(harness.log_text().find(c.log), std::string::npos) << c.name << "\n" << harness.log_text();
    EXPECT_TRUE(harness.clipboard_writes().empty()) << c.name;
    EXPECT_TRUE(harness.recorded().empty()) << c.name;
    // The stream must be closed on each of these paths too, or the microphone would stay on after
    // a dictation that gave nothing.
    EXPECT_FALSE(harness.microphone->streaming()) << c.name;
  }
}

TEST_F(DictationPipelineTest, AFinalPassThatPanicsStillReportsItsEnd) {
  PipelineHarness harness;
  harness.decoder->panic = true;
  harness.open(1);
  harness.speak(1.0);
  // Calls the thread's body directly on the test's thread, where the exception can be caught. The
  // end report, the idle bar and the lock's release checked below therefore have to happen while
  // the stack unwinds.
  EXPECT_THROW(harness.pipeline.utterance_transcription_thread(std::nullopt, 1, 0), std::runtime_error);
  EXPECT_EQ(harness.finished, (std::vector<ptt::Finished>{{1, true}}));
  EXPECT_EQ(harness.bar_states(), (Strings{"recording", "transcribing", "idle"}));
  EXPECT_TRUE(harness.decode_lock.try_lock()) << "the decode lock was let go";
  // Undoes the successful try_lock, because destroying a mutex that is still held is undefined
  // behaviour.
  harness.decode_lock.unlock();
}

TEST_F(DictationPipelineTest, TheMissingModelIsSaidInSpanish) {
  // The language goes in through the constructor, because the pipeline takes its services there
  // and the harness's flag is const.
  PipelineHarness harness(microphone_at(16'000), true);
  harness.engine_loaded = false;
  harness.open(1);
  harness.release(1);
  EXPECT_EQ(harness.statuses(), (Strings{"Sin modelo de transcripci\u00f3n failed"}));
}

TEST_F(DictationPipelineTest, ACaptureFailureSaysSoAndLeavesANewerDictationsBarAlone) {
  auto script = microphone_at(16'000);
  script.build_error = "device busy";
  PipelineHarness harness(script);
  // Uses the two halves of the harness's open separately, to leave a gap in which the session can
  // change before the capture fails.
  harness.pipeline.open_mic(1, false);
  harness.sessions.current_session_id = 2;  // a newer dictation opened meanwhile
  harness.run_mic_threads();
  EXPECT_NE(
      harness.log_text().find("[kovi:win] mic capture failed: failed to build input stream: device busy"),
      std::string::npos)
      << harness.log_text();
  // The failure is logged but sends no "idle", which would have wiped the state of session 2 from
  // the bar.
  EXPECT_TRUE(harness.bar_states().empty());
}

TEST_F(DictationPipelineTest, ATapWhoseMicrophoneOpensLateIsThrownAwayQuietly) {
  PipelineHarness harness;
  harness.pipeline.open_mic(1, false);  // the mic-open thread has not got the microphone yet
  harness.pipeline.discard(1);          // the tap is released
  harness.run_mic_threads();
  EXPECT_NE(harness.log_text().find("[kovi:win] mic opened for an abandoned tap \u2014 discarded"),
            std::string::npos);
  EXPECT_TRUE(harness.bar_states().empty());
  EXPECT_FALSE(harness.microphone->streaming());
  // Nothing may stay stored under the session, or a stream nobody will stop would be kept with it.
  EXPECT_FALSE(harness.sessions.captures.take_capture(1));
}

TEST_F(DictationPipelineTest, ADiscardStopsAnOpenCapture) {
  PipelineHarness harness;
  harness.open(1);
  ASSERT_TRUE(harness.microphone->streaming());
  harness.pipeline.discard(1);
  EXPECT_FALSE(harness.microphone->streaming());
  // The one discard raised the generation from 0 to 1.
  EXPECT_EQ(harness.sessions.captures.discard_generation(), 1u);
  EXPECT_FALSE(harness.sessions.captures.take_capture(1));
}

// With the program's own threads: the final pass waits for the mic-open thread it was handed.
TEST_F(DictationPipelineTest, TheFinalPassJoinsTheMicOpenThread) {
  PipelineHarness harness;
  harness.decoder->final_heard = std::vector<AsrSegment>{heard("Hi.", 0, 100)};
  DictationPipelineServices services = harness.services();
  // Replaces only the starter of the mic-open thread. The final pass is called directly below, so
  // the test's thread is the one that joins.
  services.start_joinable_thread = spawn_thread;
  DictationPipeline pipeline(std::move(services));
  pipeline.open_mic(1, false);
  // The first bar event shows that the real thread has opened the stream. Speaking earlier would
  // race with it and could fail because no stream is there yet.
  ASSERT_TRUE(harness.actions.windows.wait_for_events(1)) << "the microphone did not open";
  harness.speak(1.0);
  pipeline.utterance_transcription_thread(std::nullopt, 1, 0);
  EXPECT_EQ(harness.clipboard_writes(), (Strings{"Hi."}));
  EXPECT_FALSE(harness.sessions.captures.take_mic_thread(1)) << "joined and let go";
}

// Linux keeps one entry in this directory for each thread of the process, so this also counts
// threads that no handle refers to any more.
std::size_t live_thread_count() {
  const std::filesystem::directory_iterator tasks("/proc/self/task");
  return static_cast<std::size_t>(std::distance(begin(tasks), end(tasks)));
}

// Every quick Left Ctrl shortcut is a tap that opens the microphone and is thrown away; a long
// session has thousands, and none may leave its mic-open thread or its map entry behind.
TEST_F(DictationPipelineTest, DiscardedTapsLeaveNoThreadBehind) {
  constexpr std::uint64_t taps = 10'000;
  PipelineHarness harness;
  std::mutex mutex;
  std::condition_variable ended;
  std::uint64_t running = 0;
  DictationPipelineServices services = harness.services();
  // Wraps the real starter to count bodies that have not ended, since a discarded tap leaves the
  // test no handle to join.
  services.start_joinable_thread = [&](std::string name, ThreadBody body) {
    {
      const std::scoped_lock lock(mutex);
      // Counted before the thread starts. Counting inside it could let the wait below see zero
      // while a thread was still on its way.
      ++running;
    }
    return spawn_thread(std::move(name), [&, body = std::move(body)]() mutable {
      body();
      const std::scoped_lock lock(mutex);
      --running;
      // Notifies while holding the lock, so the waiting test cannot go on and destroy the
      // condition variable during the call.
      ended.notify_all();
    });
  };
  DictationPipeline pipeline(std::move(services));
  // Taken before the first tap, so threads that the test process already had are not held against
  // the pipeline.
  const std::size_t threads_before = live_thread_count();

  for (std::uint64_t session = 1; session <= taps; ++session) {
    pipeline.open_mic(session, false);
    pipeline.discard(session);
  }
  {
    std::unique_lock lock(mutex);
    // The condition is tested before sleeping, so a last notification sent before this line is not
    // missed.
    ended.wait(lock, [&] { return running == 0; });
  }
  std::uint64_t kept = 0;
  for (std::uint64_t session = 1; session <= taps; ++session) {
    if (std::optional<std::thread> thread = harness.sessions.captures.take_mic_thread(session)) {
      ++kept;
      // Destroying a joinable std::thread ends the process, so a leftover is joined and the test
      // can fail with a count instead.
      if (thread->joinable()) thread->join();
    }
  }
  EXPECT_EQ(kept, 0u) << "mic-open threads kept for taps that no final pass will join";
  // A thread whose body has returned still has to leave the system's list.
  for (int wait = 0; wait < 1'000 && live_thread_count() > threads_before; ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_LE(live_thread_count(), threads_before);
  EXPECT_FALSE(harness.microphone->streaming());
}

// The press and the release are carried out on different threads: the release's discard can look
// for the mic-open thread's handle before the press has kept it.
TEST_F(DictationPipelineTest, ATapDiscardedBeforeItsHandleIsKeptLeavesNoHandleBehind) {
  PipelineHarness harness;
  // The starter below needs the pipeline, but the pipeline is built from services that contain the
  // starter. The pointer breaks that circle and must be set before the first open.
  DictationPipeline* tapped = nullptr;
  std::promise<void> body_ended;
  DictationPipelineServices services = harness.services();
  services.start_joinable_thread = [&](std::string name, ThreadBody body) {
    // Forces the race in a fixed order: the discard runs inside open_mic, before the handle has
    // been returned, so it finds none to take. Keeping the handle afterwards would leave it in the
    // map for good.
    tapped->discard(1);
    return spawn_thread(std::move(name), [&, body = std::move(body)]() mutable {
      body();
      body_ended.set_value();
    });
  };
  DictationPipeline pipeline(std::move(services));
  tapped = &pipeline;

  pipeline.open_mic(1, false);
  std::optional<std::thread> kept = harness.sessions.captures.take_mic_thread(1);
  EXPECT_FALSE(kept) << "a handle that no final pass and no discard will take";
  if (kept && kept->joinable()) kept->join();
  // Nothing is left to join, yet the thread still uses the harness and this promise. Waiting keeps
  // them alive until its body is done and makes the check of the stream meaningful.
  body_ended.get_future().wait();
  EXPECT_FALSE(harness.microphone->streaming());
}

TEST_F(DictationPipelineTest, AHandsFreeDictationShowsLocked) {
  PipelineHarness harness;
  harness.open(4, true);
  // "locked" takes the place of "recording" and does not follow it.
  EXPECT_EQ(harness.bar_states(), (Strings{"locked"}));
  EXPECT_EQ(harness.sessions.current_session_id.load(), 4u);
}

TEST_F(DictationPipelineTest, TheReleaseStopsTheIncrementalDecodeAndTimesTheTranscript) {
  PipelineHarness harness;
  harness.decoder->final_heard = std::vector<AsrSegment>{heard("Hi.", 0, 100)};
  harness.open(1);
  EXPECT_FALSE(harness.sessions.incremental_abort.load());
  harness.speak(1.0);
  harness.foreground.set_foreground("mail");
  // Calls the pipeline and not the harness's release, which would run the final pass at once and
  // leave no room to move the clock or the foreground application in between.
  harness.pipeline.transcribe(1);
  EXPECT_TRUE(harness.sessions.incremental_abort.load());
  harness.foreground.set_foreground("other");  // what counts is the application at the release
  harness.actions.clock.advance_ms(250);
  harness.run_threads();
  EXPECT_NE(harness.log_text().find("[kovi:win] ASR done 250ms after key release"), std::string::npos);
  ASSERT_EQ(harness.recorded().size(), 1u);
  EXPECT_EQ(harness.recorded()[0].app, "mail");
}

// Where the final pass starts decoding, given what the incremental passes confirmed (U, in 16 kHz
// samples) of a 35 s recording, and what the engine is told of the confirmed part.
TEST_F(DictationPipelineTest, TheFinalPassDecodesOnlyWhatIsNotConfirmed) {
  // `state_session` is the dictation that owns the incremental record, while the recording itself
  // is always session 1. `offset` is in centiseconds of the decoded window; `confirmed_until` and
  // `first_sample` count samples.
  struct Case {
    std::string name;
    std::uint64_t state_session;
    std::uint64_t confirmed_until;
    std::uint32_t rate;
    std::size_t first_sample;  // of the decoded window, in 16 kHz samples
    std::int64_t offset;
    std::string prefix;
    std::string transcript;
  };
  // 480,000 confirmed samples are 30 s. Decoding starts one second earlier, at 464,000, and the
  // offset of 100 marks that second as known, so "Overlap." ending at 40 is dropped and "Last
  // part." ending at 500 stays. With only 8,000 confirmed the start stops at 0 and the offset is
  // 50. A record of session 7 is ignored, so the whole recording is decoded and "Overlap." is
  // kept.
  const Case cases[] = {
      {"thirty seconds confirmed", 1, 480'000, 16'000, 464'000, 100, "First part. ",
       "First part. Last part."},
      {"half a second confirmed", 1, 8'000, 16'000, 0, 50, "First part. ", "First part. Last part."},
      {"another dictation's passes", 7, 480'000, 16'000, 0, 0, "", "Overlap. Last part."},
      {"a 48 kHz microphone", 1, 480'000, 48'000, 464'000, 100, "First part. ", "First part. Last part."},
  };
  for (const Case& c : cases) {
    PipelineHarness harness(microphone_at(c.rate));
    harness.decoder->final_heard =
        std::vector<AsrSegment>{heard("Overlap. ", 0, 40), heard("Last part.", 40, 500)};
    harness.open(1);
    harness.speak(35.0);
    // Starts the record again after the open, so that it belongs to the case's session; for
    // session 7 this makes it foreign to the dictation being released.
    harness.sessions.incremental.begin(c.state_session);
    harness.sessions.incremental.change_for(c.state_session, [&](IncrementalPassState& state) {
      state.confirmed_text = "First part. ";
      state.confirmed_until = c.confirmed_until;
    });
    harness.release(1);

    ASSERT_EQ(harness.decoder->final_calls.size(), 1u) << c.name;
    const auto& call = harness.decoder->final_calls[0];
    // 35 s are 560,000 samples at 16 kHz. The 48 kHz case delivers 1,680,000 and must arrive with
    // the same count, so positions are compared after resampling.
    EXPECT_EQ(call.samples.size(), 560'000 - c.first_sample) << c.name;
    // A sample's value equals its index only when the audio was not resampled, so the 48 kHz case
    // can check the length but not the first value.
    if (c.rate == 16'000) {
      EXPECT_EQ(call.samples.front(), static_cast<float>(c.first_sample)) << c.name;
    }
    EXPECT_EQ(call.start_offset, c.offset) << c.name;
    EXPECT_EQ(call.prefix, c.prefix) << c.name;
    EXPECT_EQ(harness.clipboard_writes(), (Strings{c.transcript})) << c.name;
    EXPECT_FALSE(harness.sessions.incremental.take()) << c.name << ": the final pass takes the record";
  }
}

TEST_F(DictationPipelineTest, NothingRecordedPastTheConfirmedTextLeavesTheConfirmedText) {
  PipelineHarness harness;
  harness.open(1);
  harness.speak(2.0);
  harness.sessions.incremental.change_for(1, [](IncrementalPassState& state) {
    state.confirmed_text = "All of it.";
    // 64,000 samples are 4 s, but only 2 s or 32,000 were spoken. Even one second back, at 48,000,
    // no audio is left, so the engine is not called and the confirmed text is delivered as it
    // stands.
    state.confirmed_until = 64'000;  // the last segment's end lay past the audio
  });
  harness.release(1);
  EXPECT_TRUE(harness.decoder->final_calls.empty());
  EXPECT_EQ(harness.clipboard_writes(), (Strings{"All of it."}));
}

}  // namespace
}  // namespace nuvra
