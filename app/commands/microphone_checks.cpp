/*
 * Opens the sound settings for a page and answers two questions about the microphone; the
 * Bluetooth one tests the default device's bus first and its name second.
 */
#include "app/commands/microphone_checks.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "core/runtime/log_line.h"
#include "core/text/ascii_case.h"
#include "core/text/white_space_text.h"

namespace nuvra {

void request_microphone(Shell& shell) {
  if (auto opened = shell.open_sound_settings(); !opened) {
    write_log_line(stderr, "[kovi:win] couldn't open microphone settings: " + opened.error());
  }
}

bool microphone_consent_denied() { return false; }

bool default_mic_is_bluetooth(AudioInput& input) {
  const auto device = input.default_input_device();
  // Covers both a failed lookup and a successful one that yields no device.
  if (!device || *device == nullptr) return false;
  const InputDeviceProperties properties = (*device)->properties();
  if (equals_ignoring_ascii_case(trim_white_space(properties.bus), "bluetooth")) return true;
  constexpr std::string_view bluez_prefix = "bluez_";
  const std::string_view name = trim_white_space(properties.name);
  // A name shorter than the prefix is compared whole and fails; "BLUEZ_input.1" is cut to "BLUEZ_"
  // and matches.
  return equals_ignoring_ascii_case(name.substr(0, bluez_prefix.size()), bluez_prefix);
}

}  // namespace nuvra
