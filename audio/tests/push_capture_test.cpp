/*
 * Drives a microphone capture from start to stop against a scripted input device, a clock moved by
 * hand and a sink that records the events sent to it. A test scripts the device, starts the
 * capture through the fixture's services, delivers blocks of samples, and then looks at snapshots,
 * the samples handed over at the stop, or the recorded events. A start answers a handle or an
 * error text, and the stop consumes the handle. The fixture keeps its own references to the fakes,
 * so they can still be examined after a capture has failed or been dropped.
 */
#include "audio/push_capture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/fake/fake_audio_input.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/recording_event_sink.h"

namespace nuvra {
namespace {

using nuvra::test::FakeAudioInput;
using nuvra::test::FakeClock;
using nuvra::test::RecordingEventSink;
using ::testing::DoubleNear;
using ::testing::ElementsAre;
using ::testing::FloatEq;
using ::testing::HasSubstr;
using ::testing::StartsWith;

FakeAudioInput::Script device_with(std::uint16_t channels, std::uint32_t rate) {
  FakeAudioInput::Script script;
  script.config = InputConfig{.channels = channels, .sample_rate = rate, .format = SampleFormat::F32};
  return script;
}

class PushCapture : public ::testing::Test {
 protected:
  // Passing false leaves the sink null, which the capture accepts: it then collects samples
  // without sending levels.
  CaptureServices services(bool with_events = true) {
    return {.input = input_, .clock = clock_, .events = with_events ? events_ : nullptr};
  }

  // Shared ownership matters here because a start that timed out leaves a capture behind that
  // still uses the device.
  std::shared_ptr<FakeAudioInput> input_ = std::make_shared<FakeAudioInput>();
  std::shared_ptr<FakeClock> clock_ = std::make_shared<FakeClock>();
  std::shared_ptr<RecordingEventSink> events_ = std::make_shared<RecordingEventSink>();
};

TEST_F(PushCapture, MixesEachFrameToMonoAndHandsEverythingOverAtTheDeviceRate) {
  input_->set_script(device_with(2, 44'100));
  auto handle = start_push_capture(services(false));
  ASSERT_TRUE(handle) << handle.error();
  EXPECT_EQ(handle->sample_rate(), 44'100u);
  const auto stream_config = input_->last_stream_config();
  ASSERT_TRUE(stream_config);
  EXPECT_EQ(stream_config->channels, 2) << "the stream is built as the device runs";
  EXPECT_EQ(stream_config->sample_rate, 44'100u);
  EXPECT_EQ(stream_config->format, SampleFormat::F32);

  const std::vector<float> first = {0.2f, 0.4f, -1.0f, 1.0f, 0.5f};  // the lone 0.5 is half a frame
  // The lone 0.5 must not be carried over: joined to this block it would give (0.5 + 0.25) / 2 =
  // 0.375 instead of 0.5.
  const std::vector<float> second = {0.25f, 0.75f};
  ASSERT_TRUE(input_->deliver(first));
  ASSERT_TRUE(input_->deliver(second));

  const auto captured = stop_capture_take_samples(std::move(*handle));
  ASSERT_TRUE(captured);
  EXPECT_EQ(captured->sample_rate, 44'100u);
  EXPECT_THAT(captured->samples, ElementsAre(FloatEq(0.3f), FloatEq(0.0f), FloatEq(0.5f)));
  EXPECT_FALSE(input_->streaming()) << "the microphone is released at the stop";
  EXPECT_TRUE(events_->events().empty());
}

TEST_F(PushCapture, EachOpeningFailureIsAnsweredWithItsTextAndLeavesNoStreamOpen) {
  // Applies one change to a default script, with which a start succeeds, so each case differs from
  // a working device in one respect.
  const auto with = [](auto change) {
    FakeAudioInput::Script script;
    change(script);
    return script;
  };
  const struct {
    FakeAudioInput::Script script;
    std::string text;
  } cases[] = {
      {with([](auto& s) { s.has_device = false; }), "no default input device"},
      {with([](auto& s) { s.device_error = "Connection refused"; }),
       "no default input device: Connection refused"},
      {with([](auto& s) { s.config = std::unexpected(std::string("device busy")); }),
       "no default input config: device busy"},
      {with([](auto& s) { s.config->format = SampleFormat::I16; }), "unsupported sample format I16"},
      {with([](auto& s) { s.config->format = SampleFormat::F64; }), "unsupported sample format F64"},
      {with([](auto& s) { s.build_error = "bad spec"; }), "failed to build input stream: bad spec"},
      {with([](auto& s) { s.start_error = "Access denied"; }), "failed to start stream: Access denied"},
  };
  for (const auto& c : cases) {
    input_->set_script(c.script);
    const auto handle = start_push_capture(services());
    ASSERT_FALSE(handle) << c.text;
    EXPECT_EQ(handle.error(), c.text);
    // The one fake device serves all the cases, so its release is awaited before the next script
    // is set.
    EXPECT_TRUE(input_->wait_until_released()) << c.text;
  }
}

TEST_F(PushCapture, AMicrophoneThatDoesNotStartInTimeFailsTheStartAndIsReleasedWhenItComesLate) {
  // Keeps the request for a device unanswered, so that the 50 ms deadline is what ends the start.
  input_->hold_device_requests(true);
  const auto handle = start_push_capture(services(), std::chrono::milliseconds(50));
  ASSERT_FALSE(handle);
  EXPECT_THAT(handle.error(), StartsWith("no default input device"));
  EXPECT_THAT(handle.error(), HasSubstr("did not start within 50 ms"));

  // The sound server answers after all: the abandoned capture opens the stream and lets it go.
  input_->hold_device_requests(false);
  // The abandoned capture goes on beside this thread, so its progress is polled for up to 500 x 10
  // ms = 5 seconds. The build is awaited first, so that the release checked afterwards belongs to
  // a stream that did open.
  for (int i = 0; i < 500 && input_->streams_built() == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(input_->streams_built(), 1u);
  EXPECT_TRUE(input_->wait_until_released());
}

TEST_F(PushCapture, SnapshotsCopyWhatArrivedSoFarWhileTheCaptureGoesOn) {
  input_->set_script(device_with(1, 16'000));
  auto handle = start_push_capture(services());
  ASSERT_TRUE(handle) << handle.error();

  // The rate is known before any sample arrives, because the start has already read the device's
  // configuration.
  const auto before = snapshot_capture_samples(*handle);
  EXPECT_TRUE(before.samples.empty());
  EXPECT_EQ(before.sample_rate, 16'000u);

  ASSERT_TRUE(input_->deliver(std::vector<float>{0.1f, 0.2f}));
  EXPECT_THAT(snapshot_capture_samples(*handle).samples, ElementsAre(0.1f, 0.2f));
  ASSERT_TRUE(input_->deliver(std::vector<float>{0.3f}));
  // The earlier samples appear again: a snapshot takes nothing away, and the stop below still
  // hands over all three.
  EXPECT_THAT(snapshot_capture_samples(*handle).samples, ElementsAre(0.1f, 0.2f, 0.3f));

  const auto captured = stop_capture_take_samples(std::move(*handle));
  ASSERT_TRUE(captured);
  EXPECT_THAT(captured->samples, ElementsAre(0.1f, 0.2f, 0.3f));
}

// Checks the window and the event name along with decoding the bars, so each use also verifies
// where the event went. A payload without "bars" makes `at` throw, which fails the test instead of
// reading as an empty list.
std::vector<double> bars_of(const nuvra::test::RecordedEvent& event) {
  EXPECT_EQ(event.window_label, "kovi_bar");
  EXPECT_EQ(event.event_name, "kovi://audio/waveform");
  return nlohmann::json::parse(event.payload_json).at("bars").get<std::vector<double>>();
}

TEST_F(PushCapture, SendsTheLevelOfTheBlockInHandAtMostEvery33Milliseconds) {
  input_->set_script(device_with(2, 48'000));
  auto handle = start_push_capture(services());
  ASSERT_TRUE(handle) << handle.error();
  // Both channels of a frame carry the same sign; with opposite signs the mix to mono would cancel
  // to 0. The expected level is 14 x 0.05 = 0.7.
  const std::vector<float> rms_005 = {0.05f, 0.05f, -0.05f, -0.05f};  // two stereo frames, RMS 0.05

  ASSERT_TRUE(input_->deliver(rms_005));  // less than 33 ms after the device was read
  EXPECT_TRUE(events_->events().empty());

  // At 33 ms the first of the two blocks sends an event, which restarts the interval for the
  // second.
  clock_->advance_ms(33);
  ASSERT_TRUE(input_->deliver(rms_005));
  ASSERT_TRUE(input_->deliver(rms_005));  // same instant: no second event
  clock_->advance_ms(40);
  // At 73 ms an event is due even though the block holds no whole frame, so a 0 enters the bars.
  ASSERT_TRUE(input_->deliver(std::vector<float>{0.9f}));  // less than one frame: level 0
  clock_->advance_ms(33);
  ASSERT_TRUE(input_->deliver(std::vector<float>{1.0f, 1.0f}));  // loud: clamped to 1

  const auto events = events_->events();
  ASSERT_EQ(events.size(), 3u);
  const auto level_07 = DoubleNear(0.7, 1e-6);
  // Each event moves the bars one place forward: 0.7 enters last at 33 ms, stands one place ahead
  // at 73 ms and two at 106 ms. Only 0.7 needs a tolerance, as 0 and the clamped 1 are exact.
  EXPECT_THAT(bars_of(events[0]), ElementsAre(0, 0, 0, 0, 0, level_07));
  EXPECT_THAT(bars_of(events[1]), ElementsAre(0, 0, 0, 0, level_07, 0));
  EXPECT_THAT(bars_of(events[2]), ElementsAre(0, 0, 0, level_07, 0, 1));
  ASSERT_TRUE(stop_capture_take_samples(std::move(*handle)));
}

TEST_F(PushCapture, AStreamErrorKeepsWhatWasCollectedForTheStop) {
  input_->set_script(device_with(1, 48'000));
  auto handle = start_push_capture(services());
  ASSERT_TRUE(handle) << handle.error();
  ASSERT_TRUE(input_->deliver(std::vector<float>{0.5f, -0.5f}));

  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(input_->fail_stream("device removed"));
  // Fetching the text also ends the redirection, so stderr works as usual for the rest of the
  // test.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[nuvra-audio] stream error: device removed\n");

  // The handle outlives the stream error, and the stop answers the samples rather than a failure.
  const auto captured = stop_capture_take_samples(std::move(*handle));
  ASSERT_TRUE(captured);
  EXPECT_THAT(captured->samples, ElementsAre(0.5f, -0.5f));
}

TEST_F(PushCapture, DroppingAHandleWithoutStoppingReleasesTheMicrophone) {
  {
    // The inner scope ends the handle's life without a stop, so its destruction alone has to let
    // the microphone go.
    auto handle = start_push_capture(services());
    ASSERT_TRUE(handle) << handle.error();
    ASSERT_TRUE(input_->streaming());
  }
  // Waits instead of looking once, which allows for a release that completes after the handle is
  // gone.
  EXPECT_TRUE(input_->wait_until_released());
}

}  // namespace
}  // namespace nuvra
