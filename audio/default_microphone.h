#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <string>

#include "platform/audio_input.h"

namespace nuvra {

// The default microphone and the configuration it runs at: the first two steps of opening it. The
// long-recording capture prepares its file and buffer between them and the stream.
struct DefaultMicrophone {
  std::unique_ptr<InputDevice> device;
  InputConfig config;
};

// Fails with "no default input device" (followed by ": " and the reason when the system could not be
// asked at all) or "no default input config: " and the layer's text.
[[nodiscard]] std::expected<DefaultMicrophone, std::string> find_default_microphone(AudioInput& input);

// The rest of the opening: the configuration must be 32-bit float ("unsupported sample format I16"),
// then the stream is built ("failed to build input stream: ...") and started ("failed to start
// stream: ...", the stream released).
[[nodiscard]] std::expected<std::unique_ptr<InputStream>, std::string> start_microphone_stream(
    const DefaultMicrophone& microphone, InputDataCallback on_data, InputErrorCallback on_error);

struct OpenMicrophone {
  std::unique_ptr<InputStream> stream;  // started; destroying it releases the device
  std::uint32_t sample_rate = 0;
  std::uint16_t channels = 0;
};

// Both halves in one: a started stream of the default microphone, or the first failure's text.
[[nodiscard]] std::expected<OpenMicrophone, std::string> open_default_microphone(AudioInput& input,
                                                                                 InputDataCallback on_data,
                                                                                 InputErrorCallback on_error);

}  // namespace nuvra
