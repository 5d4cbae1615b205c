/*
 * Runs recordings against a scripted microphone and compares the two places their samples go: a
 * WAV file that keeps everything, and a shared buffer in memory that keeps the newest 180 seconds.
 * A recording is started, fed with blocks and has its stream closed; the stop then consumes the
 * handle and answers the length in seconds. The tests read the buffer between the closing and the
 * stop, and the file after the stop. Failed starts are checked for what they leave in the file,
 * the buffer and the microphone.
 */
#include "audio/recording_capture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/tests/support/temporary_folder.h"
#include "platform/fake/fake_audio_input.h"
#include "platform/fake/fake_clock.h"

namespace nuvra {
namespace {

using nuvra::test::FakeAudioInput;
using nuvra::test::FakeClock;
using ::testing::ElementsAre;
using ::testing::FloatEq;
using ::testing::StartsWith;

// What a reader of the file sees: its rate and channel count from the "fmt " chunk, and the samples
// of the "data" chunk (the writer puts it last, right after the 58-byte header).
struct WavContent {
  // The zeros stay in place when the file is shorter than a header, so such a file reads as no
  // channels, no rate and no samples.
  std::uint16_t channels = 0;
  std::uint32_t sample_rate = 0;
  std::uint32_t data_bytes = 0;
  std::vector<float> samples;
};

WavContent read_wav(const std::filesystem::path& path) {
  const std::string bytes = nuvra::test::read_bytes(path);
  WavContent content;
  if (bytes.size() < 58) return content;
  // The fields are copied into native integers as they lie in the file, which fits little-endian
  // machines, since WAV stores the lowest byte first.
  std::memcpy(&content.channels, bytes.data() + 22, 2);
  std::memcpy(&content.sample_rate, bytes.data() + 24, 4);
  std::memcpy(&content.data_bytes, bytes.data() + 54, 4);
  // Counted from the file's real length and not from data_bytes, so a size field that disagrees
  // with the contents shows up in the tests.
  content.samples.resize((bytes.size() - 58) / 4);
  // An empty vector may answer a null pointer, which memcpy must not be given even for zero bytes.
  if (!content.samples.empty())
    std::memcpy(content.samples.data(), bytes.data() + 58, content.samples.size() * 4);
  return content;
}

class RecordingCapture : public ::testing::Test {
 protected:
  void use_device(std::uint16_t channels, std::uint32_t rate) {
    FakeAudioInput::Script script;
    script.config = InputConfig{.channels = channels, .sample_rate = rate, .format = SampleFormat::F32};
    input_->set_script(script);
  }

  // The clock is a fresh one that nothing moves, and there is no event sink: these tests look at
  // samples, not at levels.
  CaptureServices services() {
    return {.input = input_, .clock = std::make_shared<FakeClock>(), .events = nullptr};
  }

  nuvra::test::TemporaryFolder folder_;
  // With this as the fixture's own reference, a use count of 1 tells a test that no capture holds
  // the microphone any more.
  std::shared_ptr<FakeAudioInput> input_ = std::make_shared<FakeAudioInput>();
  SharedCaptureBuffer buffer_ = std::make_shared<CaptureBuffer>();  // closed, as the recordings make it
};

TEST_F(RecordingCapture, WritesEveryMonoSampleToTheFileAndTheBuffer) {
  use_device(2, 8'000);
  const auto path = folder_ / "recording.wav";
  auto started = start_recording_capture(services(), path, buffer_);
  ASSERT_TRUE(started) << started.error();
  EXPECT_EQ(started->sample_rate, 8'000u);

  ASSERT_TRUE(input_->deliver(std::vector<float>{0.2f, 0.4f, -1.0f, 1.0f}));
  ASSERT_TRUE(input_->deliver(std::vector<float>{0.5f, 0.25f, 0.125f}));  // the last one is half a frame

  // Closing the stream first means no block can arrive while the buffer is read, yet the handle
  // remains for the stop.
  await_recording_stream_closed(started->handle);
  EXPECT_FALSE(input_->streaming());
  const CapturedSamples buffered = drain_captured_samples(*buffer_);
  // (0.2 + 0.4) / 2 = 0.3, (-1 + 1) / 2 = 0 and (0.5 + 0.25) / 2 = 0.375; the 0.125 has no
  // partner.
  EXPECT_THAT(buffered.samples, ElementsAre(FloatEq(0.3f), FloatEq(0.0f), FloatEq(0.375f)));
  EXPECT_EQ(buffered.dropped, 0u);
  EXPECT_EQ(buffered.sample_rate, 8'000u);
  EXPECT_FALSE(capture_buffer_overflowed(*buffer_));

  const auto seconds = stop_recording_capture(std::move(started->handle));
  ASSERT_TRUE(seconds);
  // The length counts the three mono frames and not the seven samples delivered: 3 / 8,000 =
  // 0.000375 s.
  EXPECT_FLOAT_EQ(*seconds, 3.0f / 8'000.0f);
  const WavContent wav = read_wav(path);
  // The device is stereo, but its frames are mixed before they are written, so the file has one
  // channel.
  EXPECT_EQ(wav.channels, 1);
  EXPECT_EQ(wav.sample_rate, 8'000u);
  EXPECT_EQ(wav.data_bytes, 3u * 4);
  EXPECT_THAT(wav.samples, ElementsAre(FloatEq(0.3f), FloatEq(0.0f), FloatEq(0.375f)));
}

TEST_F(RecordingCapture, TheBufferKeepsTheLast180SecondsWhileTheFileKeepsEverything) {
  use_device(1, 1);  // one sample a second: the buffer holds 180
  const auto path = folder_ / "long.wav";
  // An earlier recording's leftovers go when the capture opens the buffer.
  open_capture_buffer(*buffer_, 5);
  push_captured_samples(*buffer_, std::vector<float>{9.0f, 9.0f});

  auto started = start_recording_capture(services(), path, buffer_);
  ASSERT_TRUE(started) << started.error();
  std::vector<float> minutes(200);
  for (std::size_t i = 0; i < minutes.size(); ++i) minutes[i] = static_cast<float>(i);
  // All 200 samples come in one block larger than the buffer's room, so the trimming has to work
  // within a single push.
  ASSERT_TRUE(input_->deliver(minutes));
  await_recording_stream_closed(started->handle);

  const CapturedSamples buffered = drain_captured_samples(*buffer_);
  ASSERT_EQ(buffered.samples.size(), 180u);
  EXPECT_EQ(buffered.samples.front(), 20.0f);
  // 200 - 180 = 20, the values 0 to 19. The two leftover 9.0 samples are not counted, because
  // opening the buffer resets the count.
  EXPECT_EQ(buffered.dropped, 20u);
  EXPECT_EQ(buffered.sample_rate, 1u);
  EXPECT_TRUE(capture_buffer_overflowed(*buffer_));

  const auto seconds = stop_recording_capture(std::move(started->handle));
  ASSERT_TRUE(seconds);
  EXPECT_FLOAT_EQ(*seconds, 200.0f);
  // Plain equality holds because one channel needs no mixing and the file stores the floats
  // unchanged.
  EXPECT_EQ(read_wav(path).samples, minutes);
}

TEST_F(RecordingCapture, AStreamThatDoesNotStartLeavesAnEmptyFile) {
  FakeAudioInput::Script script;
  script.start_error = "Access denied";
  input_->set_script(script);
  const auto path = folder_ / "empty.wav";

  const auto started = start_recording_capture(services(), path, buffer_);
  ASSERT_FALSE(started);
  EXPECT_EQ(started.error(), "failed to start stream: Access denied");
  EXPECT_TRUE(input_->wait_until_released());
  const WavContent wav = read_wav(path);
  // The header with its rate is there although the stream never ran: the failed start leaves the
  // file in place, without samples.
  EXPECT_EQ(wav.sample_rate, 48'000u);
  EXPECT_EQ(wav.data_bytes, 0u);
  EXPECT_TRUE(wav.samples.empty());
}

TEST_F(RecordingCapture, AFileThatCannotBeCreatedFailsTheStartBeforeTheMicrophoneOpens) {
  // The folder is never created, so creating the file inside it has to fail.
  const auto path = folder_ / "missing-folder" / "recording.wav";
  const auto started = start_recording_capture(services(), path, buffer_);
  ASSERT_FALSE(started);
  // Only the beginning is compared, because the reason after it may differ between systems.
  EXPECT_THAT(started.error(), StartsWith("failed to create " + path.string() + ": "));
  EXPECT_EQ(input_->streams_built(), 0u);
}

TEST_F(RecordingCapture, AMicrophoneThatAnswersAfterTheDeadlineLeavesTheFileAndTheBufferAlone) {
  // What the caller may have done after the failed start: another try at the same path and buffer.
  const auto path = folder_ / "late.wav";
  nuvra::test::write_bytes(path, "the next try's recording");
  open_capture_buffer(*buffer_, 16'000);
  push_captured_samples(*buffer_, std::vector<float>{0.5f});

  input_->hold_device_requests(true);
  const auto started = start_recording_capture(services(), path, buffer_, std::chrono::milliseconds(50));
  ASSERT_FALSE(started);
  EXPECT_THAT(started.error(), StartsWith("no default input device"));

  input_->hold_device_requests(false);
  // The capture thread holds the only other reference to the microphone until it ends.
  for (int i = 0; i < 1000 && input_.use_count() > 1; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The loop above allows up to 1,000 x 10 ms = 10 seconds. Without this check the assertions
  // below could pass merely because the late thread had not run yet.
  ASSERT_EQ(input_.use_count(), 1) << "the abandoned capture thread did not end";
  // A late push capture opens its stream and releases it; a late recording must not open one at
  // all.
  EXPECT_EQ(input_->streams_built(), 0u);
  EXPECT_EQ(nuvra::test::read_bytes(path), "the next try's recording");
  const CapturedSamples buffered = drain_captured_samples(*buffer_);
  EXPECT_THAT(buffered.samples, ElementsAre(0.5f));
  EXPECT_EQ(buffered.sample_rate, 16'000u);
}

}  // namespace
}  // namespace nuvra
