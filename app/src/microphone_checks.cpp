/*
 * Opens the system's sound settings on request and tells whether the default microphone is a
 * Bluetooth one, judged by the device's reported bus and, failing that, its name.
 */
#include "microphone_checks.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "log_line.h"
#include "white_space_text.h"

namespace nuvra {

namespace {

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// `prefix` in lower case.
bool starts_with_ignoring_ascii_case(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(),
                    [](char expected, char actual) { return ascii_lower(actual) == expected; });
}

}  // namespace

void request_microphone(Shell& shell) {
  if (auto opened = shell.open_sound_settings(); !opened) {
    write_log_line(stderr, "[kovi:win] couldn't open microphone settings: " + opened.error());
  }
}

bool microphone_consent_denied() { return false; }

bool default_mic_is_bluetooth(AudioInput& input) {
  const auto device = input.default_input_device();
  // A failed lookup and a missing device both count as not Bluetooth.
  if (!device || *device == nullptr) return false;
  const InputDeviceProperties properties = (*device)->properties();
  const std::string_view bus = trim_white_space(properties.bus);
  // With the lengths equal, the prefix test becomes a comparison of the whole text: "Bluetooth"
  // matches, "bluetooth-le" does not.
  if (bus.size() == std::string_view("bluetooth").size() &&
      starts_with_ignoring_ascii_case(bus, "bluetooth")) {
    return true;
  }
  // BlueZ is the Linux Bluetooth stack; a name such as "bluez_input.1" matches whatever the bus
  // says.
  return starts_with_ignoring_ascii_case(trim_white_space(properties.name), "bluez_");
}

}  // namespace nuvra
