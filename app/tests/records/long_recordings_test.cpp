/*
 * Drives long recordings from start to stop over a fake microphone, then compares what the
 * recorder reports with the item in the store and the bytes of the audio file. Starting a
 * recording with transcription on hands over a checkpoint body and stopping it hands over a
 * finalisation body; a test runs these itself, so it decides what happens between them. Some tests
 * skip the recorder and call the finalisation directly on a prepared file and item. The last ones
 * put the keep step of a program exit on top of a running recording.
 */
#include "app/records/long_recordings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "app/program/program_exit.h"
#include "app/records/recording_removal.h"
#include "app/tests/dictation/dictation_pipeline_fixture.h"
#include "app/tests/records/record_handle_test.h"
#include "app/tests/support/captured_log.h"
#include "audio/wav_writer.h"
#include "core/documents/recording_export.h"
#include "core/documents/recording_key.h"
#include "core/documents/recording_persistence.h"
#include "core/documents/recording_store_reset.h"
#include "core/storage/encrypted_raw_file.h"
#include "core/stores/store_status.h"
#include "core/tests/stores/store_notices.h"

namespace nuvra {
namespace {

using test::heard;
using test::read_bytes;
using test::ScriptedSpeechDecoder;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr std::uint64_t recorded_at = 1'700'000'000;  // the fixture clocks' Unix time
constexpr std::uint32_t recording_mic_rate = 48'000;

// The stamp is normally the second the recording started, but a taken name moves it on, so it can
// be later than the item's own creation time.
std::string long_recording_name(std::uint64_t stamp) { return "recording-" + std::to_string(stamp) + ".wav"; }

// Long recordings over a microphone the test speaks into (48 kHz mono), a scripted engine and the
// recordings store in the fixture's data folder. The checkpoint and finalisation threads do not run by
// themselves: they wait in `threads` until the test runs them.
class LongRecordingsTest : public test::RecordHandleTest<RecordingStore> {
 protected:
  LongRecordingsTest() : RecordHandleTest(recordings_store) {
    // The hook hands out the fixture's own mutex, so the mutex has to outlive whatever body still
    // decodes.
    hooks.asr_decode_lock.set([this] { return &decode_lock; });
    // Collects the identifiers in the order they are announced, so a test can also prove that
    // nothing was announced.
    hooks.notify_recording_transcript_ready.set([this](std::uint64_t id) { notified.push_back(id); });
  }
  // Both sets are reached through free functions and outlive a single test. Most tests here
  // produce the same key, identifier 0 with the same file name, so an entry left behind by one
  // test would change the outcome of the next.
  void SetUp() override {
    RecordHandleTest::SetUp();
    unsaved_recordings().clear();
    deferred_encryption_recordings().clear();
  }

  // The start deadline and the microphone are taken from the fixture at this call, so a test that
  // wants another deadline sets it first. The clock is the caller's and must live as long as the
  // recorder and the bodies it started.
  std::unique_ptr<LongRecordings> recordings_on(Clock& on_clock) {
    return std::make_unique<LongRecordings>(LongRecordingServices{
        .store = handle,
        .control = control,
        .hooks = hooks,
        .microphone = {.input = microphone, .clock = std::make_shared<test::FakeClock>(), .events = nullptr},
        .speech = [this] { return decoder; },
        .clock = on_clock,
        .start_thread = [this](std::string, ThreadBody body) { threads.push_back(std::move(body)); },
        .start_deadline = start_deadline,
        .log = log.file(),
    });
  }
  // Has to come before begin_recording: with transcription off at the start, neither a checkpoint
  // nor a finalisation body reaches `threads`.
  void with_transcription() {
    hooks.recordings_transcription_enabled.set([] { return true; });
  }
  // The count is seconds times the rate, so 2.6 s gives 124,800 samples of a constant 0.25. The
  // assertion leaves only this helper; the calling test goes on after a refused delivery, with the
  // failure recorded.
  void speak(double seconds) {
    ASSERT_TRUE(microphone->deliver(
        std::vector<float>(static_cast<std::size_t>(seconds * recording_mic_rate), 0.25f)));
  }
  std::filesystem::path recording_path(std::uint64_t stamp) const {
    return folder / "recordings" / long_recording_name(stamp);
  }
  // Looks only at the leading header bytes and decrypts nothing, so it tells a sealed file from a
  // plain one but does not show that the content can be recovered.
  bool sealed(std::uint64_t stamp) const {
    const std::string bytes = read_bytes(recording_path(stamp));
    return bytes.starts_with(std::string(raw_file_header.begin(), raw_file_header.end()));
  }

  std::chrono::milliseconds start_deadline = recording_start_deadline;
  AppHooks hooks;
  // Shared between the recorder, which raises and clears its active flag, and the store reset,
  // which refuses to run while the flag is up.
  RecordingControl control;
  std::mutex decode_lock;
  std::vector<std::uint64_t> notified;
  std::shared_ptr<test::FakeAudioInput> microphone = std::make_shared<test::FakeAudioInput>();
  std::shared_ptr<ScriptedSpeechDecoder> decoder = std::make_shared<ScriptedSpeechDecoder>();
  // Bodies in the order they were handed over. With transcription on, one recording adds its
  // checkpoint body at the start and its finalisation at the stop, so the first recording owns
  // indexes 0 and 1 and a second one 2 and 3.
  std::vector<ThreadBody> threads;
  test::CapturedLog log;
};

TEST_F(LongRecordingsTest, ARecordingBecomesAnEncryptedItemWhenItStops) {
  handle.fill({});
  auto recordings = recordings_on(clock);
  EXPECT_EQ(recordings->current_recording_state(), RecordingPreview{});
  ASSERT_TRUE(recordings->begin_recording());
  EXPECT_EQ(recordings->current_recording_state(), (RecordingPreview{true, recorded_at}));
  EXPECT_TRUE(control.recording_active);
  EXPECT_FALSE(recordings->begin_recording()) << "one recording at a time";
  speak(2.6);

  const std::optional<RecordingView> view = recordings->finish_recording();

  ASSERT_TRUE(view);
  // The spoken 2.6 s are reported as 3 whole seconds, so the length is not cut down to 2. The
  // transcript is empty because transcription is off.
  EXPECT_EQ(*view,
            (RecordingView{0, recorded_at, 3, long_recording_name(recorded_at), std::nullopt, std::nullopt}));
  EXPECT_EQ(recordings->current_recording_state(), RecordingPreview{});
  EXPECT_FALSE(control.recording_active);
  const RecordingStore stored = on_disk();
  ASSERT_EQ(stored.items.size(), 1u);
  EXPECT_EQ(stored.items[0].storage_format, StorageFormat::EncryptedV1);
  EXPECT_EQ(stored.lifetime_created, 1u);
  EXPECT_THAT(stored.creation_log, ElementsAre(recorded_at));
  EXPECT_TRUE(sealed(recorded_at));
  EXPECT_THAT(threads, IsEmpty()) << "transcription was off at the start";
  // With the recording already stopped, a second stop answers nothing and does not hand out the
  // earlier view again.
  EXPECT_EQ(recordings->finish_recording(), std::nullopt);
}

// The fixture's clock stands still between the two starts, so both ask for the same name. The
// second takes the next second's stamp, 1'700'000'001, for its file only.
TEST_F(LongRecordingsTest, RecordingsStartedInTheSameSecondNeverShareAFile) {
  handle.fill({});
  auto recordings = recordings_on(clock);
  std::vector<std::string> names;
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(recordings->begin_recording());
    speak(0.5);
    names.push_back(recordings->finish_recording().value().file_name);
  }
  EXPECT_THAT(names, ElementsAre(long_recording_name(recorded_at), long_recording_name(recorded_at + 1)));
  EXPECT_TRUE(sealed(recorded_at));
  EXPECT_TRUE(sealed(recorded_at + 1));
  EXPECT_EQ(in_memory().items[1].created_ts, recorded_at) << "the item keeps the real start";

  // A file already in the folder (an earlier run's) is never replaced either.
  test::write_bytes(recording_path(recorded_at + 60), "earlier");
  // With both +60 and +61 taken, a search that tried just one later name would fail; the free one
  // is +62.
  test::write_bytes(recording_path(recorded_at + 61), "earlier");
  clock.set_unix_seconds(recorded_at + 60);
  ASSERT_TRUE(recordings->begin_recording());
  // Nothing was spoken into this recording, and its stop still returns a view with a file name.
  EXPECT_EQ(recordings->finish_recording().value().file_name, long_recording_name(recorded_at + 62));
  EXPECT_EQ(read_bytes(recording_path(recorded_at + 60)), "earlier");
}

// A failed start must put the state back completely: a flag left up would make the recorder look
// busy and block a later reset of the store.
TEST_F(LongRecordingsTest, AMicrophoneThatDoesNotStartLeavesNoRecording) {
  handle.fill({});
  test::FakeAudioInput::Script no_device;
  no_device.has_device = false;
  microphone->set_script(no_device);
  auto recordings = recordings_on(clock);
  EXPECT_FALSE(recordings->begin_recording());
  EXPECT_THAT(log.text(), HasSubstr("[kovi] failed to start recording: "));
  EXPECT_EQ(recordings->current_recording_state(), RecordingPreview{});
  EXPECT_FALSE(control.recording_active);
  EXPECT_EQ(recordings->finish_recording(), std::nullopt);
}

TEST_F(LongRecordingsTest, AMicrophoneThatHangsFailsTheStartAtItsDeadline) {
  handle.fill({});
  // Set before recordings_on, which passes it on. 50 ms keeps the test short, as the held
  // microphone never answers within the deadline.
  start_deadline = std::chrono::milliseconds(50);
  microphone->hold_device_requests(true);
  auto recordings = recordings_on(clock);
  EXPECT_FALSE(recordings->begin_recording());
  // A hang is logged with the same reason as an absent device.
  EXPECT_THAT(log.text(), HasSubstr("[kovi] failed to start recording: no default input device"));
  microphone->hold_device_requests(false);
  // The stream count means something only after the late answer has been dealt with; read earlier,
  // it would be 0 whatever the late answer did.
  EXPECT_TRUE(microphone->wait_until_released());
  EXPECT_EQ(microphone->streams_built(), 0u) << "the late answer opened nothing";
  EXPECT_FALSE(control.recording_active);
}

TEST_F(LongRecordingsTest, AResetIsRefusedWhileARecordingRuns) {
  handle.fill({});
  lock_store("recordings");
  auto recordings = recordings_on(clock);
  ASSERT_TRUE(recordings->begin_recording());
  // The refusal comes before any change: the audio file and the store's lock are both checked to
  // be still there.
  EXPECT_EQ(reset_recordings_store(handle, control),
            std::unexpected(std::string("a recording is currently active — stop it before resetting")));
  EXPECT_TRUE(std::filesystem::exists(recording_path(recorded_at)));
  EXPECT_TRUE(is_store_locked("recordings"));

  speak(0.5);
  ASSERT_TRUE(recordings->finish_recording());
  lock_store("recordings");  // the stop's save was refused: the store is still unreadable
  // The stop has lowered the active flag, so the same call now goes through, and it takes the
  // audio file with it.
  EXPECT_TRUE(reset_recordings_store(handle, control));
  EXPECT_FALSE(std::filesystem::exists(recording_path(recorded_at)));
}

TEST_F(LongRecordingsTest, ACheckpointCommitsAndTheFinalisationCompletesTheTranscript) {
  handle.fill({});
  with_transcription();
  // Sleeps on this clock block until the test moves the time, which lets the checkpoint body run
  // on a real thread while the test still picks the moment of its pass.
  test::FakeClock sleeping_clock(test::FakeClock::SleepMode::Block);
  auto recordings = recordings_on(sleeping_clock);
  ASSERT_TRUE(recordings->begin_recording());
  ASSERT_EQ(threads.size(), 1u);
  std::thread checkpoints(std::move(threads[0]));
  speak(25);

  // More than 10 s uncommitted: the first segment is committed and the buffer drops what lies more
  // than a second before it.
  decoder->background_heard.push_back(
      std::vector{heard(" Hello there.", 0, 200), heard(" See you", 200, 400)});
  // The thread must already be asleep when the time moves. Script times are hundredths of a
  // second: the first segment ends at 2 s and is committed, while the last one, which may still
  // change, is held back.
  ASSERT_TRUE(sleeping_clock.wait_for_sleepers(1));
  sleeping_clock.advance_ms(recording_checkpoint_period_ms);
  // The second recorded sleep is the sign that the pass has ended. Counting sleepers alone would
  // not do, since the thread might still be in its first sleep. The loop gives up after about 5 s
  // of real time.
  for (int i = 0; i < 1000 && sleeping_clock.sleeps().size() < 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(sleeping_clock.wait_for_sleepers(1));

  // Set while the checkpoint thread sleeps, so the two do not touch the script at once. The window
  // now begins at 1 s, so "Hello there." ends at 2 s, where the commit stopped, and must not
  // appear twice; "See you soon." follows it and is appended.
  decoder->final_heard = std::vector{heard(" Hello there.", 0, 100), heard(" See you soon.", 100, 300)};
  const std::optional<RecordingView> view = recordings->finish_recording();
  ASSERT_TRUE(view);
  EXPECT_EQ(view->transcript, std::nullopt) << "the transcript follows";
  // Wakes the thread once more so that it can see the stop and return; without this the join would
  // wait forever.
  sleeping_clock.advance_ms(recording_checkpoint_period_ms);
  checkpoints.join();
  ASSERT_EQ(decoder->background_calls.size(), 1u) << "the stopped recording's thread ended without a pass";

  ASSERT_EQ(threads.size(), 2u);
  threads[1]();
  ASSERT_EQ(decoder->final_calls.size(), 1u);
  // 25 s spoken less the discarded second leaves 24 s. The count is in 16 kHz samples although the
  // microphone delivered 48 kHz, so the audio is converted before decoding.
  EXPECT_EQ(decoder->final_calls[0].samples.size(), 24u * 16'000) << "the first second was discarded";
  EXPECT_EQ(decoder->final_calls[0].start_offset, 100);
  // The committed text goes in with the leading space the engine gave it; the stored transcript
  // below has lost that space.
  EXPECT_EQ(decoder->final_calls[0].prefix, " Hello there.");
  EXPECT_EQ(on_disk().items.at(0).transcript, "Hello there. See you soon.");
  EXPECT_EQ(on_disk().items.at(0).storage_format, StorageFormat::EncryptedV1);
  EXPECT_THAT(notified, ElementsAre(0u));
}

// A finalisation finds its item by identifier and file name together. Both recordings have
// identifier 0, so a match on the identifier alone would write the first one's words into the
// second one's item.
TEST_F(LongRecordingsTest, ARecordingRemovedDuringItsFinalisationGetsNothingAndNeitherDoesItsSuccessor) {
  handle.fill({});
  with_transcription();
  auto recordings = recordings_on(clock);
  ASSERT_TRUE(recordings->begin_recording());
  speak(1);
  ASSERT_TRUE(recordings->finish_recording());
  ASSERT_TRUE(remove_recording(handle, 0));
  // The next recording takes over identifier 0.
  ASSERT_TRUE(recordings->begin_recording());
  speak(1);
  ASSERT_EQ(recordings->finish_recording().value().id, 0u);
  decoder->final_heard = std::vector{heard(" Words.", 0, 100)};

  ASSERT_EQ(threads.size(), 4u);  // two checkpoint threads, two finalisations
  // Index 1 is the finalisation of the removed recording. The successor's own, at index 3, is left
  // unrun, so a transcript on disk could only have come from the wrong one.
  threads[1]();

  EXPECT_EQ(on_disk().items.at(0).transcript, std::nullopt);
  EXPECT_EQ(on_disk().items.at(0).file_name, long_recording_name(recorded_at + 1));
  EXPECT_THAT(notified, IsEmpty());
}

// The stop still returns a view and the item lives on in memory when the save is refused. The key
// in the unsaved set marks that its item is not on disk yet.
TEST_F(LongRecordingsTest, AnItemThatCouldNotBeSavedKeepsItsFilePlainUntilASaveSucceeds) {
  handle.fill({});
  with_transcription();
  lock_store("recordings");  // every save is refused
  auto recordings = recordings_on(clock);
  ASSERT_TRUE(recordings->begin_recording());
  speak(1);
  ASSERT_EQ(recordings->finish_recording().value().id, 0u);
  const RecordingKey key{0, long_recording_name(recorded_at)};
  EXPECT_THAT(test::notices_of("recordings"),
              ::testing::Contains("couldn't persist completed recording metadata"));
  EXPECT_TRUE(unsaved_recordings().contains(key));
  decoder->final_heard = std::vector{heard(" Kept.", 0, 100)};
  // The finalisation puts its transcript into the item in memory, but leaves the audio plain as
  // long as the item is unsaved.
  threads.at(1)();
  EXPECT_EQ(in_memory().items.at(0).transcript, "Kept.");
  EXPECT_FALSE(sealed(recorded_at));

  unlock_store("recordings");
  // One successful save writes the item together with the transcript it gained meanwhile, and
  // takes the key out of the unsaved set.
  EXPECT_TRUE(persist_recordings_store(handle));
  EXPECT_FALSE(unsaved_recordings().contains(key));
  EXPECT_EQ(on_disk().items.at(0).transcript, "Kept.");
}

// After an overflow the file is read again from its start in 20 s blocks, then sealed.
TEST_F(LongRecordingsTest, AnOverflowedRecordingIsTranscribedFromItsFileInBlocks) {
  // The same rate as the decoder's input, so the sample counts below can be read straight as
  // seconds times 16,000.
  constexpr std::uint32_t rate = 16'000;
  const std::string name = long_recording_name(5);
  {
    std::filesystem::create_directories(folder / "recordings");
    auto writer = create_wav_file(recording_path(5), rate);
    ASSERT_TRUE(writer);
    // 50 s of audio make three blocks of 20, 20 and 10 s, hence three background passes and then
    // the final one.
    writer->write_samples(std::vector<float>(50u * rate, 0.1f));
    ASSERT_TRUE(writer->finish());
  }
  handle.fill(RecordingStore{{RecordingItem{5, 5, 50, name, StorageFormat::Legacy, std::nullopt}}, 1, {5}});
  const RecordingKey key{5, name};
  deferred_encryption_recordings().insert(key);
  auto transcription = std::make_shared<RecordingTranscription>(std::make_shared<CaptureBuffer>(), rate);
  // Text from before the overflow must not survive: the file is transcribed anew, so neither the
  // first prompt nor the stored transcript may contain it.
  transcription->state.text = "lost with the buffer";

  // The first pass commits " First." up to 5 s and holds back " Second". The two passes after it
  // hear nothing and commit nothing, so the window keeps its start at 4 s and grows to 40 - 4 = 36
  // s and then 50 - 4 = 46 s.
  decoder->background_heard.push_back(std::vector{heard(" First.", 0, 500), heard(" Second", 500, 1000)});
  decoder->background_heard.push_back(std::nullopt);
  decoder->background_heard.push_back(std::nullopt);
  // Counted from the window's start at 4 s, this segment covers 5 to 6 s. It begins right where
  // the committed text ends, so it is appended.
  decoder->final_heard = std::vector{heard(" Last.", 100, 200)};
  finalize_recording_file({handle, hooks, [this] { return decoder; }, clock, system_file_operations()},
                          {key, transcription, true});

  ASSERT_EQ(decoder->background_calls.size(), 3u);
  EXPECT_EQ(decoder->background_calls[0].samples.size(), 20u * rate);
  EXPECT_EQ(decoder->background_calls[1].samples.size(), 36u * rate) << "from 4 s: a second before 5 s";
  EXPECT_EQ(decoder->background_calls[2].samples.size(), 46u * rate);
  EXPECT_EQ(decoder->background_calls[0].prompt, "");
  EXPECT_EQ(decoder->final_calls.at(0).prefix, " First.");
  // One pause of 5 ms for each of the three blocks.
  EXPECT_THAT(clock.sleeps(), ElementsAre(5, 5, 5));
  const RecordingStore stored = on_disk();
  EXPECT_EQ(stored.items.at(0).transcript, "First. Last.");
  EXPECT_EQ(stored.items.at(0).storage_format, StorageFormat::EncryptedV1);
  EXPECT_TRUE(sealed(5));
  EXPECT_FALSE(deferred_encryption_recordings().contains(key));
  EXPECT_THAT(notified, ElementsAre(5u));
}

// The getter may answer with a null engine. The text committed earlier is then not stored as a
// partial transcript and nobody is notified, but sealing does not depend on the engine and still
// takes place.
TEST_F(LongRecordingsTest, WithoutAnEngineThereIsNoTranscriptButTheDeferredFileIsSealed) {
  const std::string name = long_recording_name(7);
  std::filesystem::create_directories(folder / "recordings");
  test::write_bytes(recording_path(7), "plain audio");
  handle.fill(RecordingStore{{RecordingItem{7, 7, 1, name, StorageFormat::Legacy, std::nullopt}}, 1, {7}});
  const RecordingKey key{7, name};
  deferred_encryption_recordings().insert(key);
  auto transcription = std::make_shared<RecordingTranscription>(std::make_shared<CaptureBuffer>(), 16'000);
  transcription->state.text = "committed earlier";

  finalize_recording_file(
      {handle, hooks, [] { return std::shared_ptr<SpeechDecoder>(); }, clock, system_file_operations()},
      {key, transcription, true});

  EXPECT_EQ(on_disk().items.at(0).transcript, std::nullopt);
  EXPECT_TRUE(sealed(7));
  EXPECT_FALSE(deferred_encryption_recordings().contains(key));
  EXPECT_THAT(notified, IsEmpty());
}

// An overflowed recording whose item was saved only after its stop is not marked deferred, so an export
// may seal its file before the finalisation's own sealing comes.
TEST_F(LongRecordingsTest, AFileSealedByAnExportBeforeTheFinalisationIsNotSealedTwice) {
  const std::string name = long_recording_name(9);
  std::filesystem::create_directories(folder / "recordings");
  test::write_bytes(recording_path(9), "plain audio");
  handle.fill(RecordingStore{{RecordingItem{9, 9, 1, name, StorageFormat::Legacy, std::nullopt}}, 1, {9}});
  const Bytes plain_audio{'p', 'l', 'a', 'i', 'n', ' ', 'a', 'u', 'd', 'i', 'o'};
  // The export returns the plain audio to the caller and leaves the file itself sealed, which sets
  // up the state the finalisation has to recognise.
  ASSERT_EQ(export_recording_file(handle, 9), plain_audio);
  ASSERT_TRUE(sealed(9));

  auto transcription = std::make_shared<RecordingTranscription>(std::make_shared<CaptureBuffer>(), 16'000);
  finalize_recording_file(
      {handle, hooks, [] { return std::shared_ptr<SpeechDecoder>(); }, clock, system_file_operations()},
      {{9, name}, transcription, true});

  // Reading the audio back is the real proof: after a second sealing, opening one layer would give
  // sealed bytes and not these eleven.
  EXPECT_EQ(export_recording_file(handle, 9), plain_audio);
  EXPECT_EQ(on_disk().items.at(0).storage_format, StorageFormat::EncryptedV1);
}

// A quit or a restart during a long recording keeps it: sealed at once, also one whose sealing would
// wait for its transcription, and without a finalisation that the end of the process would cut short.
TEST_F(LongRecordingsTest, AQuitKeepsTheRunningRecordingSealed) {
  handle.fill({});
  with_transcription();
  auto recordings = recordings_on(clock);
  // A clock of its own keeps the waiting done by the exit apart from the recorder's sleeps.
  test::FakeClock exit_clock;
  const RecordingKeepServices keep{.recordings = *recordings,
                                   .clock = exit_clock,
                                   .start_thread = [](std::string, ThreadBody body) { body(); },
                                   .log = log.file()};
  EXPECT_TRUE(keep_running_recording(keep)) << "nothing to keep";
  ASSERT_TRUE(recordings->begin_recording());
  speak(200);  // more than the rolling buffer holds
  ASSERT_EQ(threads.size(), 1u) << "the checkpoint thread";

  EXPECT_TRUE(keep_running_recording(keep));
  EXPECT_FALSE(recordings->current_recording_state().active);
  const RecordingStore stored = on_disk();
  ASSERT_EQ(stored.items.size(), 1u);
  EXPECT_EQ(stored.items[0].duration_secs, 200u);
  EXPECT_EQ(stored.items[0].storage_format, StorageFormat::EncryptedV1);
  EXPECT_TRUE(sealed(recorded_at));
  // Transcription is on, so an ordinary stop would have added a second body here.
  EXPECT_EQ(threads.size(), 1u) << "no finalisation";
  EXPECT_FALSE(deferred_encryption_recordings().contains({0, long_recording_name(recorded_at)}));
  EXPECT_THAT(exit_clock.sleeps(), IsEmpty());
}

TEST_F(LongRecordingsTest, AQuitWaitsForTheRecordingTenSecondsAtMost) {
  handle.fill({});
  auto recordings = recordings_on(clock);
  ASSERT_TRUE(recordings->begin_recording());
  test::FakeClock exit_clock;
  // Collecting the body without running it makes the stop look endless to the waiting exit, which
  // gives up when its sleeps add up to the limit.
  std::vector<ThreadBody> stuck;  // a stop that never gets anywhere
  EXPECT_FALSE(keep_running_recording(
      {.recordings = *recordings,
       .clock = exit_clock,
       .start_thread = [&](std::string, ThreadBody body) { stuck.push_back(std::move(body)); },
       .log = log.file()}));
  const std::vector<std::uint64_t> sleeps = exit_clock.sleeps();
  EXPECT_EQ(std::accumulate(sleeps.begin(), sleeps.end(), std::uint64_t{0}), recording_keep_limit_ms);
  EXPECT_THAT(log.text(), HasSubstr("[kovi] the running recording was not kept within 10 s of the exit; the "
                                    "next start completes it\n"));
  ASSERT_EQ(stuck.size(), 1u);
  // The late stop can still finish and save its item. It runs after the services passed in the
  // call above are gone, so the body must not refer to that temporary; the recorder and the clock
  // it names are still alive.
  stuck[0]();
  EXPECT_EQ(on_disk().items.size(), 1u);
}

}  // namespace
}  // namespace nuvra
