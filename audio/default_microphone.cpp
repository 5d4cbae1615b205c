/*
 * Opens the system's default microphone in two stages, first the device with its configuration,
 * then a running stream, so that a caller can prepare for the sample rate and channel count in
 * between. Each step runs only if the one before it succeeded, and the first failure is returned
 * as text with a prefix naming the step.
 */
#include "audio/default_microphone.h"

namespace nuvra {

std::expected<DefaultMicrophone, std::string> find_default_microphone(AudioInput& input) {
  auto device = input.default_input_device();
  if (!device) return std::unexpected("no default input device: " + device.error());
  // The query can succeed and still yield no device; there is then no reason to append.
  if (*device == nullptr) return std::unexpected(std::string("no default input device"));
  auto config = (*device)->default_input_config();
  if (!config) return std::unexpected("no default input config: " + config.error());
  return DefaultMicrophone{std::move(*device), *config};
}

std::expected<std::unique_ptr<InputStream>, std::string> start_microphone_stream(
    const DefaultMicrophone& microphone, InputDataCallback on_data, InputErrorCallback on_error) {
  // Checked before anything is built, since the data callbacks read the blocks as floats.
  if (microphone.config.format != SampleFormat::F32) {
    return std::unexpected("unsupported sample format " +
                           std::string(sample_format_name(microphone.config.format)));
  }
  auto stream =
      microphone.device->build_input_stream(microphone.config, std::move(on_data), std::move(on_error));
  if (!stream) return std::unexpected("failed to build input stream: " + stream.error());
  // On failure the error text is copied into the result before the local stream is destroyed on
  // return.
  if (auto started = (*stream)->start(); !started) {
    return std::unexpected("failed to start stream: " + started.error());
  }
  return std::move(*stream);
}

std::expected<OpenMicrophone, std::string> open_default_microphone(AudioInput& input,
                                                                   InputDataCallback on_data,
                                                                   InputErrorCallback on_error) {
  auto microphone = find_default_microphone(input);
  if (!microphone) return std::unexpected(microphone.error());
  auto stream = start_microphone_stream(*microphone, std::move(on_data), std::move(on_error));
  if (!stream) return std::unexpected(stream.error());
  // The device object is destroyed on return; the stream and the two configuration values are what
  // the caller keeps.
  return OpenMicrophone{std::move(*stream), microphone->config.sample_rate, microphone->config.channels};
}

}  // namespace nuvra
