// The PulseAudio microphone and the desktop shell inside the test session (scripts/ci-session),
// whose default source is the monitor of a stereo 48 kHz null sink.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/tests/support/temporary_folder.h"
#include "platform/linux/desktop_shell.h"
#include "platform/linux/pulse_audio_input.h"

namespace nuvra {
namespace {

using nuvra::test::TemporaryFolder;

// A sound server that takes connections and never answers, as a stopped or hung one does: the
// kernel completes the connection on the listening socket's backlog, and nothing reads from it.
class SilentServer {
 public:
  // Binds and listens in one step and keeps only the combined outcome: if socket, bind or listen
  // fails, listening_ stays false. A test must check listening() first, or it would measure a
  // refused connection instead of a silent server.
  explicit SilentServer(const std::filesystem::path& socket_path) {
    socket_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // string::copy writes no terminating null. The zeroed address and the byte held back at the
    // end supply it, and a path longer than sun_path would be cut rather than overflow.
    socket_path.string().copy(address.sun_path, sizeof address.sun_path - 1);
    if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
      listening_ = ::listen(socket_, 8) == 0;
    }
  }
  // Closing the descriptor does not remove the socket's file from its folder.
  ~SilentServer() { ::close(socket_); }
  bool listening() const { return listening_; }

 private:
  int socket_ = -1;
  bool listening_ = false;
};

TEST(SessionPulseAudio, TheDefaultMicrophoneIsTheSessionsSourceInFloatAtItsOwnRate) {
  PulseAudioInput input;
  auto device = input.default_input_device();
  // Two separate outcomes: an error, and a success that carries a null device. Both must be ruled
  // out before the device is used.
  ASSERT_TRUE(device) << device.error();
  ASSERT_NE(*device, nullptr);
  EXPECT_EQ((*device)->properties().name, "vsink.monitor");
  EXPECT_NE((*device)->properties().bus, "bluetooth");
  const auto config = (*device)->default_input_config();
  ASSERT_TRUE(config) << config.error();
  EXPECT_EQ(config->format, SampleFormat::F32);
  EXPECT_EQ(config->sample_rate, 48'000u);
  EXPECT_EQ(config->channels, 2);
}

TEST(SessionPulseAudio, AStreamDeliversWholeFramesUntilItIsReleased) {
  PulseAudioInput input;
  auto device = input.default_input_device();
  // error() may only be read when the result holds an error, so the null device gets its own text.
  ASSERT_TRUE(device && *device) << (device ? "no device" : device.error());
  const auto config = (*device)->default_input_config();
  ASSERT_TRUE(config) << config.error();

  // The callbacks write these while the test thread polls them, so they are atomic. They are
  // declared before the stream because the callbacks hold references to them: on an early return
  // the stream is destroyed first.
  std::atomic<std::size_t> samples{0};
  std::atomic<bool> partial_frame{false};
  std::atomic<int> errors{0};
  auto stream = (*device)->build_input_stream(
      *config,
      [&](std::span<const float> block) {
        // Samples are interleaved, so with two channels a block of 960 values is 480 whole frames,
        // while 961 would set the flag. Once set it stays set, so one bad block among many is
        // still seen at the end.
        if (block.size() % config->channels != 0) partial_frame = true;
        samples += block.size();
      },
      [&](std::string_view) { ++errors; });
  ASSERT_TRUE(stream) << stream.error();
  ASSERT_TRUE((*stream)->start());

  // An idle null sink hands out its first block after up to 2 s.
  const std::size_t half_second = config->sample_rate * config->channels / 2;
  // For 48 kHz stereo the target is 48000 * 2 / 2 = 48000 samples. The loop gives up after 100
  // waits of 50 ms, about 5 s, which leaves room for the slow first block.
  for (int i = 0; i < 100 && samples < half_second; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_GE(samples, half_second);
  stream->reset();
  // Read only after the reset, since blocks may still arrive until then. A callback that outlived
  // the stream would move the count during the following 200 ms.
  const std::size_t at_release = samples;
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(samples, at_release) << "no block after the release";
  EXPECT_FALSE(partial_frame);
  EXPECT_EQ(errors, 0);
}

TEST(SessionPulseAudio, AServerThatIsNotThereFailsAtOnce) {
  PulseAudioInput input("unix:/nonexistent/nuvra/pulse/native");
  const auto started = std::chrono::steady_clock::now();
  const auto device = input.default_input_device();
  ASSERT_FALSE(device);
  EXPECT_FALSE(device.error().empty());
  // Failing is not enough here: an error that came only after two seconds or more would break the
  // test.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
}

TEST(SessionPulseAudio, AServerThatDoesNotAnswerFailsAfterTheTimeout) {
  TemporaryFolder folder;
  const auto socket_path = folder.path() / "native";
  SilentServer server(socket_path);
  ASSERT_TRUE(server.listening());

  // The short timeout keeps the test quick, and its value has to reappear in the error text below.
  PulseAudioInput input("unix:" + socket_path.string(), std::chrono::milliseconds(300));
  const auto device = input.default_input_device();
  ASSERT_FALSE(device);
  EXPECT_EQ(device.error(), "the sound server did not answer within 300 ms");
}

TEST(SessionSoundSettings, OpensTheFirstInstalledSettingsProgram) {
  TemporaryFolder folder;
  const auto program = folder.path() / "sound-settings";
  const auto marker = folder.path() / "opened";
  // Written aside and renamed: the marker appears with its whole content or not at all.
  std::ofstream(program) << "#!/bin/sh\necho \"$1\" > \"" << marker.string() << ".part\" && mv \""
                         << marker.string() << ".part\" \"" << marker.string() << "\"\n";
  // A file made by ofstream is not executable, so the permission is added. The temporary stream
  // above is already closed by now, which matters because Linux refuses to run a file that is open
  // for writing.
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);

  // The first candidate does not exist and must be skipped, the second is the script, and the
  // third would leave no marker. The word after the program has to reach the script as $1.
  DesktopShell shell({{"nuvra-no-such-settings", "sound"}, {program.string(), "input"}, {"/bin/false"}});
  ASSERT_TRUE(shell.open_sound_settings());
  // The script runs in its own process, so the marker may appear after the call has returned. The
  // wait ends after about 10 s; without a marker the argument stays empty and the comparison
  // fails.
  for (int i = 0; i < 500 && !std::filesystem::exists(marker); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::ifstream written(marker);
  std::string argument;
  std::getline(written, argument);
  EXPECT_EQ(argument, "input");
}

TEST(SessionSoundSettings, ReportsWhenNoSettingsProgramIsInstalled) {
  DesktopShell shell({{"nuvra-no-such-settings"}, {"nuvra-no-such-mixer", "--tab=4"}});
  const auto opened = shell.open_sound_settings();
  ASSERT_FALSE(opened);
  EXPECT_EQ(opened.error(), "no sound settings program is installed");
}

}  // namespace
}  // namespace nuvra
