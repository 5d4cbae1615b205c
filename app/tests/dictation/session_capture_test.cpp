// Dictation's capture on the test session's real microphone (scripts/ci-session): the monitor of the
// default sink, so whatever is played there is what the microphone hears.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "asr/asr_engine.h"
#include "audio/push_capture.h"
#include "audio/recording_capture.h"
#include "audio/resample.h"
#include "core/tests/support/temporary_folder.h"
#include "core/tests/support/test_programs.h"
#include "platform/fake/recording_event_sink.h"
#include "platform/linux/pulse_audio_input.h"
#include "platform/linux/system_clock.h"

namespace nuvra {
namespace {

using test::run_program;
using test::start_program;
using test::wait_for_program;

using ::testing::StartsWith;

// Sums in double because a take has tens of thousands of samples and a float total would lose the
// small ones. Empty input gives 0 instead of dividing by zero. {0.5, -0.5} gives sum 0.5, mean
// 0.25, result 0.5.
double rms(const std::vector<float>& samples) {
  double sum = 0;
  for (float sample : samples) sum += double{sample} * sample;
  return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

class SessionCapture : public ::testing::Test {
 protected:
  // Every call makes a new clock but passes the same events_, so a test can still read what the
  // capture published after the capture itself is gone.
  CaptureServices services(std::shared_ptr<AudioInput> input) {
    return {.input = std::move(input), .clock = std::make_shared<SystemClock>(), .events = events_};
  }

  nuvra::test::TemporaryFolder folder_;
  std::shared_ptr<nuvra::test::RecordingEventSink> events_ =
      std::make_shared<nuvra::test::RecordingEventSink>();
};

TEST_F(SessionCapture, SpeechPlayedIntoTheMicrophoneReachesTheSpeechEngine) {
  const std::string speech = (folder_ / "speech.wav").string();
  ASSERT_EQ(run_program({"espeak-ng", "-w", speech, "Hold the key, speak, and let go."}), 0);

  // Capture has to run before the player starts, or the first words would be missing.
  auto capture = start_push_capture(services(std::make_shared<PulseAudioInput>()));
  ASSERT_TRUE(capture) << capture.error();
  EXPECT_EQ(capture->sample_rate(), 48'000u) << "the source's own rate";

  const pid_t player = start_program({"paplay", speech});
  ASSERT_GT(player, 0);
  EXPECT_EQ(wait_for_program(player), 0);
  // The last fragments are still on their way; an idle null sink may also have held back the first.
  for (int i = 0; i < 100 && snapshot_capture_samples(*capture).samples.size() < 2 * 48'000; ++i) {
    // At most 100 rounds of 50 ms, about 5 s, for two seconds of sound (96,000 samples). Running
    // out of rounds does not fail here; the size check after the stop does.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // The loop ends at two seconds of samples, which may be before the last words, so the rest gets
  // a little longer to come in.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const auto captured = stop_capture_take_samples(std::move(*capture));
  ASSERT_TRUE(captured);
  EXPECT_EQ(captured->sample_rate, 48'000u);
  EXPECT_GE(captured->samples.size(), 2u * 48'000);
  EXPECT_GT(rms(captured->samples), 0.01) << "the speech was heard";

  // The bar's meter rose while the words played.
  double loudest = 0;
  for (const auto& event : events_->events()) {
    // at() throws on a payload without bars, so this also requires each recorded event to carry
    // them.
    const auto payload = nlohmann::json::parse(event.payload_json);
    for (double bar : payload.at("bars")) loudest = std::max(loudest, bar);
  }
  EXPECT_GT(loudest, 0.1);

  const std::vector<float> speech_16k = resample_to_16k(captured->samples, captured->sample_rate);
  // 48 kHz to 16 kHz leaves a third of the samples, rounded to nearest: 96,001 samples give 32,000
  // and 96,002 give 32,001.
  EXPECT_EQ(speech_16k.size(), (captured->samples.size() + 1) / 3);
  const auto engine = load_asr_engine(NUVRA_TEST_MODELS_DIR "/tiny-whisper-quiet.bin");
  ASSERT_TRUE(engine) << engine.error();
  const std::lock_guard decoding(asr_decode_lock());
  const auto text = transcribe_to_text(*engine, speech_16k, false, "", 0);
  // Only success counts: the words are not compared, and an empty text passes too.
  EXPECT_TRUE(text) << text.error();
}

TEST_F(SessionCapture, ALongRecordingFillsItsFileAndBufferFromTheMicrophone) {
  auto buffer = std::make_shared<CaptureBuffer>();
  const auto path = folder_ / "recording.wav";
  auto started = start_recording_capture(services(std::make_shared<PulseAudioInput>()), path, buffer);
  ASSERT_TRUE(started) << started.error();
  EXPECT_EQ(started->sample_rate, 48'000u);
  for (int i = 0; i < 100 && drain_captured_samples(*buffer).samples.size() < 48'000 / 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // The stream must be closed before counting: samples arriving between the count and the stop
  // would make the file longer than the count.
  await_recording_stream_closed(started->handle);
  // The count is compared with the whole file, so this call has to return every sample from the
  // start, including those the loop above has already seen.
  const std::size_t buffered = drain_captured_samples(*buffer).samples.size();
  EXPECT_GE(buffered, 48'000u / 2);
  const auto seconds = stop_recording_capture(std::move(started->handle));
  ASSERT_TRUE(seconds);
  EXPECT_FLOAT_EQ(*seconds, static_cast<float>(buffered) / 48'000.0f);
  // Four bytes per sample and 58 bytes that do not depend on the length: 24,000 samples make
  // 96,058 bytes and, above, 0.5 s.
  EXPECT_EQ(std::filesystem::file_size(path), 58 + 4 * buffered);
}

TEST_F(SessionCapture, ASoundServerThatIsGoneFailsTheCaptureAtOnce) {
  const auto started = std::chrono::steady_clock::now();
  const auto capture =
      start_push_capture(services(std::make_shared<PulseAudioInput>("unix:" + (folder_ / "gone").string())));
  ASSERT_FALSE(capture);
  EXPECT_THAT(capture.error(), StartsWith("no default input device: "));
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
}

TEST_F(SessionCapture, ASoundServerThatHangsFailsTheCaptureAfterTheDeadlineInsteadOfHanging) {
  // Takes connections and never answers, like a stopped server.
  const auto socket_path = folder_ / "native";
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // copy() writes no terminator; the zeroed address supplies it, as the last byte of sun_path is
  // left alone.
  socket_path.string().copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // The kernel completes connections to a listening socket without accept(), so the client gets
  // connected and then waits for a reply.
  ASSERT_EQ(::listen(listener, 8), 0);

  const auto started = std::chrono::steady_clock::now();
  const auto capture =
      start_push_capture(services(std::make_shared<PulseAudioInput>("unix:" + socket_path.string())));
  const auto waited = std::chrono::steady_clock::now() - started;
  ::close(listener);
  ASSERT_FALSE(capture);
  EXPECT_THAT(capture.error(), StartsWith("no default input device: "));
  EXPECT_LT(waited, std::chrono::seconds(7));
}

}  // namespace
}  // namespace nuvra
