// The session's microphone is the monitor of its default sink: a capture hears exactly what is played
// into that sink, and nothing when nothing plays. The audio tests to come rely on both.
#include <gtest/gtest.h>
#include <pulse/error.h>
#include <pulse/simple.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/tests/support/test_programs.h"

namespace nuvra {
namespace {

using test::run_program;
using test::start_program;
using test::wait_for_program;

constexpr std::uint32_t kSampleRate = 48000;

// Root mean square of the samples, 1.0 being full scale.
double rms(std::span<const std::int16_t> samples) {
  if (samples.empty()) return 0.0;
  double sum = 0.0;
  for (const std::int16_t sample : samples) sum += static_cast<double>(sample) * sample;
  return std::sqrt(sum / static_cast<double>(samples.size())) / 32768.0;
}

struct SimpleStreamFree {
  void operator()(pa_simple* stream) const { pa_simple_free(stream); }
};
using SimpleStream = std::unique_ptr<pa_simple, SimpleStreamFree>;

class SessionMicrophone : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string folder = (std::filesystem::temp_directory_path() / "nuvra-microphone-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    folder_ = folder;

    // What dictation will ask for: mono 16-bit at 48 kHz from the default source, in 20 ms fragments
    // so that a stop is heard quickly. The server converts the monitor's stereo for us.
    const pa_sample_spec spec{.format = PA_SAMPLE_S16LE, .rate = kSampleRate, .channels = 1};
    const pa_buffer_attr buffering{.maxlength = UINT32_MAX,
                                   .tlength = UINT32_MAX,
                                   .prebuf = UINT32_MAX,
                                   .minreq = UINT32_MAX,
                                   .fragsize = kSampleRate * 2 / 50};
    int error = 0;
    stream_.reset(pa_simple_new(nullptr, "nuvra-session-test", PA_STREAM_RECORD, nullptr, "microphone", &spec,
                                nullptr, &buffering, &error));
    ASSERT_NE(stream_, nullptr) << "no sound server (run under scripts/ci-session): " << pa_strerror(error);
  }

  void TearDown() override {
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }

  [[nodiscard]] std::expected<std::vector<std::int16_t>, std::string> record(std::size_t sample_count) {
    std::vector<std::int16_t> samples(sample_count);
    int error = 0;
    if (pa_simple_read(stream_.get(), samples.data(), samples.size() * sizeof(std::int16_t), &error) < 0) {
      return std::unexpected(std::string(pa_strerror(error)));
    }
    return samples;
  }

  std::filesystem::path folder_;
  SimpleStream stream_;
};

TEST_F(SessionMicrophone, HearsSilenceWhenNothingPlays) {
  const auto samples = record(kSampleRate / 2);
  ASSERT_TRUE(samples) << samples.error();
  EXPECT_LT(rms(*samples), 0.001);
}

TEST_F(SessionMicrophone, HearsSpeechPlayedIntoTheDefaultSink) {
  const std::string speech = (folder_ / "speech.wav").string();
  ASSERT_EQ(run_program({"espeak-ng", "-w", speech, "Hold the key, speak, and let go."}), 0);

  // The stream records from its creation on, so the first words are not lost.
  const pid_t player = start_program({"paplay", speech});
  ASSERT_GT(player, 0) << "cannot start paplay";
  const auto samples = record(2 * kSampleRate);
  EXPECT_EQ(wait_for_program(player), 0);

  ASSERT_TRUE(samples) << samples.error();
  EXPECT_GT(rms(*samples), 0.01);
}

}  // namespace
}  // namespace nuvra
