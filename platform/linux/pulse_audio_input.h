#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/audio_input.h"

namespace nuvra {

// The microphone through PulseAudio's client library, which PipeWire desktops serve as well. The
// default input device is the server's default source. The server converts for us, so a device
// always reports 32-bit float at the source's own rate and channel count; mixing to mono is the
// capture's work.
//
// Every request to the server waits at most `answer_timeout` for its answer: a server that accepts
// the connection and then hangs must not hang the dictation with it.
class PulseAudioInput final : public AudioInput {
 public:
  static constexpr std::chrono::milliseconds default_answer_timeout{5000};

  // `server`: a PulseAudio server address ("unix:/run/user/1000/pulse/native"); none for the
  // user's default server.
  explicit PulseAudioInput(std::optional<std::string> server = std::nullopt,
                           std::chrono::milliseconds answer_timeout = default_answer_timeout);

  [[nodiscard]] std::expected<std::unique_ptr<InputDevice>, std::string> default_input_device() override;

 private:
  std::optional<std::string> server_;
  std::chrono::milliseconds answer_timeout_;
};

}  // namespace nuvra
