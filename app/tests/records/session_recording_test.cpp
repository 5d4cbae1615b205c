// A long recording from the test session's real microphone (scripts/ci-session: the monitor of the
// default sink), through its start and stop, to its item in the recordings store with a transcript
// from the speech engine.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/commands/recording_commands.h"
#include "app/records/long_recordings.h"
#include "app/records/recording_recovery.h"
#include "asr/asr_engine.h"
#include "audio/wav_writer.h"
#include "core/documents/recording_export.h"
#include "core/documents/recording_store.h"
#include "core/storage/encrypted_raw_file.h"
#include "core/stores/store_status.h"
#include "core/tests/crypto/test_data_key.h"
#include "core/tests/support/temporary_folder.h"
#include "core/tests/support/test_programs.h"
#include "platform/linux/pulse_audio_input.h"
#include "platform/linux/system_clock.h"

namespace nuvra {
namespace {

// Real time whose sleeps the test can cut short at its end, so that the checkpoint thread, asleep for
// up to 20 s, ends at once instead of outliving the objects it uses.
class WakeableClock final : public Clock {
 public:
  std::uint64_t monotonic_ms() const override { return system_.monotonic_ms(); }
  std::uint64_t unix_seconds() const override { return system_.unix_seconds(); }
  void sleep_ms(std::uint64_t duration_ms) override {
    std::unique_lock lock(mutex_);
    woken_.wait_for(lock, std::chrono::milliseconds(duration_ms), [this] { return awake_; });
  }
  void wake_everyone() {
    const std::scoped_lock lock(mutex_);
    awake_ = true;
    woken_.notify_all();
  }

 private:
  SystemClock system_;
  std::mutex mutex_;
  std::condition_variable woken_;
  bool awake_ = false;
};

std::filesystem::path& session_data_folder() {
  static std::filesystem::path folder;
  return folder;
}
std::filesystem::path current_session_data_folder() { return session_data_folder(); }

constexpr const char* twenty_seconds_of_speech =
    "Long recordings keep everything that is said in a meeting. The microphone stays open while the "
    "speaker talks about the plan for the next quarter, the budget for the new office, and the dates of "
    "the three workshops in the spring. Every twenty seconds the program looks at what it has heard so "
    "far, and when the recording stops it writes the rest of the transcript and encrypts the audio file.";

// The session's sound server, as a long recording's microphone.
CaptureServices session_microphone() {
  return {.input = std::make_shared<PulseAudioInput>(),
          .clock = std::make_shared<SystemClock>(),
          .events = nullptr};
}

std::uintmax_t recorded_bytes(const std::filesystem::path& recordings_folder) {
  std::error_code error;
  std::uintmax_t bytes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(recordings_folder, error)) {
    std::error_code size_error;
    bytes = std::max(bytes, entry.file_size(size_error));
  }
  return bytes;
}

// First in the file: the sound server's client library refuses to work in a forked child of a process
// that has used it already.
// The program killed while it records (a crash, a power cut, kill -9): its WAV file was never
// finished and no item lists it. The next start completes the file from its length, lists it and
// seals it, and the audio is there to export.
TEST(SessionRecording, ARecordingWhoseProgramIsKilledIsListedWithItsAudioAtTheNextStart) {
  test::TemporaryFolder folder;
  session_data_folder() = folder.path();
  test::install_test_data_key();
  unlock_store("recordings");
  std::filesystem::create_directories(folder / "recordings");

  const pid_t recorder = ::fork();
  ASSERT_GE(recorder, 0);
  if (recorder == 0) {
    // The program, as far as the recording goes: it never reaches the stop.
    StoreHandle<RecordingStore> store(recordings_store, current_session_data_folder);
    store.fill({});
    AppHooks hooks;
    SystemClock clock;
    RecordingControl control;
    LongRecordings recordings(LongRecordingServices{
        .store = store,
        .control = control,
        .hooks = hooks,
        .microphone = session_microphone(),
        .speech = {},
        .clock = clock,
    });
    if (!recordings.begin_recording()) std::_Exit(2);
    for (;;) ::pause();
  }
  // Two seconds and more of the microphone on disk (the file is written through a 4 KiB buffer).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (recorded_bytes(folder / "recordings") < wav_header_bytes + 2 * 16'000 * 4 &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ::kill(recorder, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(recorder, &status, 0), recorder);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the recorder ended by itself with " << WEXITSTATUS(status);
  ASSERT_GE(recorded_bytes(folder / "recordings"), wav_header_bytes + 2 * 16'000 * 4);

  // The next start.
  StoreHandle<RecordingStore> store(recordings_store, current_session_data_folder);
  store.fill_from_file(open_recordings_store);
  const std::vector<std::string> unfinished = unlisted_recording_files(store);
  ASSERT_EQ(unfinished.size(), 1u);
  SystemClock clock;
  RecordingControl control;
  recover_unfinished_recordings(store, control, unfinished, clock);

  AppHooks hooks;
  const nlohmann::json listed = nlohmann::json::parse(get_recordings_command(store, hooks));
  ASSERT_EQ(listed.size(), 1u) << listed.dump();
  EXPECT_EQ(listed[0]["file_name"], unfinished[0]);
  EXPECT_GE(listed[0]["duration_secs"].get<std::uint32_t>(), 1u) << listed.dump();
  const auto sealed = is_encrypted_raw_file(folder / "recordings" / unfinished[0]);
  EXPECT_TRUE(sealed && *sealed);
  const std::optional<Bytes> audio = export_recording_file(store, listed[0]["id"].get<std::uint64_t>());
  ASSERT_TRUE(audio);
  ASSERT_GT(audio->size(), wav_header_bytes);
  const std::uint32_t data_bytes = static_cast<std::uint32_t>((*audio)[wav_data_size_offset]) |
                                   static_cast<std::uint32_t>((*audio)[wav_data_size_offset + 1]) << 8 |
                                   static_cast<std::uint32_t>((*audio)[wav_data_size_offset + 2]) << 16 |
                                   static_cast<std::uint32_t>((*audio)[wav_data_size_offset + 3]) << 24;
  EXPECT_EQ(data_bytes, audio->size() - wav_header_bytes) << "the header counts the audio the file holds";
  EXPECT_TRUE(unlisted_recording_files(store).empty());
  unlock_store("recordings");
  clear_store_notices("recordings");
}

TEST(SessionRecording, TwentySecondsFromTheMicrophoneBecomeAListedRecordingWithATranscript) {
  test::TemporaryFolder folder;
  session_data_folder() = folder.path();
  test::install_test_data_key();
  unlock_store("recordings");
  StoreHandle<RecordingStore> store(recordings_store, current_session_data_folder);
  store.fill({});

  const auto engine = load_asr_engine(NUVRA_TEST_MODELS_DIR "/tiny-whisper-quiet.bin");
  ASSERT_TRUE(engine) << engine.error();
  std::promise<std::uint64_t> transcript_ready;
  AppHooks hooks;
  hooks.current_asr_engine.set([&engine] { return std::optional<AsrEngine>(*engine); });
  hooks.asr_decode_lock.set([] { return &asr_decode_lock(); });
  hooks.recordings_transcription_enabled.set([] { return true; });
  hooks.notify_recording_transcript_ready.set([&](std::uint64_t id) { transcript_ready.set_value(id); });

  WakeableClock clock;
  RecordingControl control;
  std::mutex threads_mutex;
  std::vector<std::thread> threads;
  LongRecordings recordings(LongRecordingServices{
      .store = store,
      .control = control,
      .hooks = hooks,
      .microphone = session_microphone(),
      .speech = hook_speech_decoders(hooks),
      .clock = clock,
      .start_thread =
          [&](std::string name, ThreadBody body) {
            const std::scoped_lock lock(threads_mutex);
            threads.push_back(spawn_thread(std::move(name), std::move(body)));
          },
  });

  const std::string speech = (folder / "speech.wav").string();
  ASSERT_EQ(test::run_program({"espeak-ng", "-w", speech, twenty_seconds_of_speech}), 0);
  // espeak-ng writes 16-bit mono at 22,050 Hz.
  ASSERT_GE(std::filesystem::file_size(speech), 18u * 22'050 * 2);

  ASSERT_TRUE(recordings.begin_recording());
  EXPECT_TRUE(recordings.current_recording_state().active);
  ASSERT_EQ(test::run_program({"paplay", speech}), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the last fragments on their way
  const std::optional<RecordingView> stopped = recordings.finish_recording();
  ASSERT_TRUE(stopped);
  EXPECT_GE(stopped->duration_secs, 18u);

  auto ready = transcript_ready.get_future();
  ASSERT_EQ(ready.wait_for(std::chrono::seconds(30)), std::future_status::ready);
  EXPECT_EQ(ready.get(), stopped->id);
  clock.wake_everyone();
  {
    const std::scoped_lock lock(threads_mutex);
    for (std::thread& thread : threads) thread.join();
  }

  const nlohmann::json listed = nlohmann::json::parse(get_recordings_command(store, hooks));
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0]["file_name"], stopped->file_name);
  EXPECT_TRUE(listed[0]["transcript"].is_string()) << listed.dump();
  EXPECT_TRUE(std::filesystem::exists(folder / "recordings" / stopped->file_name));
  unlock_store("recordings");
  clear_store_notices("recordings");
}

}  // namespace
}  // namespace nuvra
