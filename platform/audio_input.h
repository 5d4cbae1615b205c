#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace nuvra {

// The microphone as the capture code needs it: the default input device, its own configuration,
// and a stream of interleaved samples from it. One device object per capture; each capture opens
// the device anew.

enum class SampleFormat { I8, I16, I32, I64, U8, U16, U32, U64, F32, F64 };

// "I16", "F32", ...: the names failure texts give.
std::string_view sample_format_name(SampleFormat format);

struct InputConfig {
  std::uint16_t channels = 0;
  std::uint32_t sample_rate = 0;  // Hz
  SampleFormat format = SampleFormat::F32;
};

// What identifies the device to the user and to the Bluetooth check.
struct InputDeviceProperties {
  std::string name;  // the system's name of the device, e.g. "alsa_input.usb-..." or "bluez_input..."
  std::string bus;   // how it is attached: "usb", "pci", "bluetooth"; empty when unknown
};

// Called with each block of interleaved 32-bit float samples, on the audio layer's own thread. It
// must not block for long: the layer drops audio while it waits.
using InputDataCallback = std::function<void(std::span<const float> interleaved)>;
// Called with the layer's text when the stream fails while running (device removed, server gone).
// The stream is not stopped by it; no more data may come.
using InputErrorCallback = std::function<void(std::string_view error)>;

// A built input stream. Destroying it releases the stream: once the destructor has returned, neither
// callback runs again.
class InputStream {
 public:
  virtual ~InputStream() = default;
  // Starts the flow of samples; the error text is the layer's.
  [[nodiscard]] virtual std::expected<void, std::string> start() = 0;
};

class InputDevice {
 public:
  virtual ~InputDevice() = default;
  virtual InputDeviceProperties properties() const = 0;
  // The configuration the device runs at by default; the error text is the layer's.
  [[nodiscard]] virtual std::expected<InputConfig, std::string> default_input_config() = 0;
  // A stream of 32-bit float samples with `config`'s channel count and rate, using the layer's
  // default buffer size. Not started yet.
  [[nodiscard]] virtual std::expected<std::unique_ptr<InputStream>, std::string> build_input_stream(
      const InputConfig& config, InputDataCallback on_data, InputErrorCallback on_error) = 0;
};

class AudioInput {
 public:
  virtual ~AudioInput() = default;
  // The default input device; null when the system has none. The error text says why the system
  // could not be asked at all (no sound server, no answer from it).
  [[nodiscard]] virtual std::expected<std::unique_ptr<InputDevice>, std::string> default_input_device() = 0;
};

}  // namespace nuvra
