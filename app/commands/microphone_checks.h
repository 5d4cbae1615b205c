#pragma once

#include "platform/audio_input.h"
#include "platform/shell.h"

namespace nuvra {

// The UI command `request_microphone`: opens the desktop's sound settings, where the microphone is
// chosen and allowed. A failure is only logged ("[kovi:win] couldn't open microphone settings: ...");
// the command succeeds for the page in every case.
void request_microphone(Shell& shell);

// Whether the user has denied the program the microphone. Linux desktops keep no per-user microphone
// consent (the sound server grants every local client), so it is never denied.
bool microphone_consent_denied();

// Whether the default microphone is a Bluetooth device: its bus is "bluetooth", or its name is one of
// BlueZ's ("bluez_..."), both trimmed and in any ASCII letter case. Any failure answers false: no
// sound server, no default microphone.
bool default_mic_is_bluetooth(AudioInput& input);

}  // namespace nuvra
