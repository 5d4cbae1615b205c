#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/audio_input.h"

namespace nuvra::test {

// A scriptable microphone. The script says what the device answers at each step of opening; once a
// stream runs, the test hands it blocks of samples (`deliver`) or a stream error (`fail_stream`),
// which reach the capture's callbacks on the test's thread, as the audio layer's thread would.
// `hold_device_requests` makes the device request hang until released, like a sound server that
// accepted the connection and stopped answering. Thread-safe.
class FakeAudioInput final : public AudioInput {
 public:
  struct Script {
    bool has_device = true;
    std::optional<std::string> device_error;  // the system could not be asked
    InputDeviceProperties properties{"fake_input", ""};
    std::expected<InputConfig, std::string> config =
        InputConfig{.channels = 1, .sample_rate = 48'000, .format = SampleFormat::F32};
    std::optional<std::string> build_error;
    std::optional<std::string> start_error;
  };

  FakeAudioInput();
  explicit FakeAudioInput(Script script);

  [[nodiscard]] std::expected<std::unique_ptr<InputDevice>, std::string> default_input_device() override;

  void set_script(Script script);
  void hold_device_requests(bool hold);

  // Waits (in real time, at most `limit`) until no stream is left (every built stream released).
  bool wait_until_released(std::chrono::milliseconds limit = std::chrono::seconds(10)) const;
  bool streaming() const;
  // The configuration of the last stream built.
  std::optional<InputConfig> last_stream_config() const;
  std::size_t streams_built() const;

  // Calls the running stream's data callback with `interleaved`; false when no stream runs.
  bool deliver(std::span<const float> interleaved);
  // Calls the running stream's error callback; false when no stream runs.
  bool fail_stream(const std::string& error);

 private:
  class Device;
  class Stream;
  friend class Device;
  friend class Stream;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  Script script_;
  bool hold_ = false;
  std::size_t streams_built_ = 0;
  std::size_t streams_alive_ = 0;
  std::optional<InputConfig> last_config_;
  Stream* running_ = nullptr;  // the started stream, guarded by mutex_
  // Held while a callback runs, so that a stream is never released in the middle of one (the real
  // layer gives the same promise).
  std::mutex callback_mutex_;
};

}  // namespace nuvra::test
