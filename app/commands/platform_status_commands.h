#pragma once

#include <atomic>
#include <cstdio>
#include <expected>
#include <string>

#include "app/dictation/synthetic_keyboard.h"
#include "core/json/json_error.h"
#include "core/json/json_node.h"
#include "core/records/settings.h"
#include "platform/audio_input.h"
#include "platform/autostart.h"
#include "platform/shell.h"
#include "platform/window_shell.h"

namespace nuvra {

// The small commands through which the pages ask about the desktop and the running program. None of
// them is refused for a failure of the system: that shows as false, or in the log alone.
// request_accessibility and open_microphone_settings have nothing to do on this desktop and answer
// null.

// "text": puts it on the clipboard with the engine's set_clipboard_text, after any paste or selection
// read under way; whether that worked. The clipboard's old content is not kept.
[[nodiscard]] std::expected<std::string, JsonError> copy_to_clipboard_command(SyntheticKeyboard& keyboard,
                                                                              const JsonNode& arguments);

// {"accessibility":true,"microphone":...}: the microphone false only when the user denied the program
// its use (microphone_consent_denied).
std::string get_status_command();

// "english" or "spanish": the language the program started in, whatever the setting says since.
std::string get_language_command(Language running_language);

// "windows": the pages' key names and texts are written for that platform, and they fit the keys of
// this desktop's keyboards too.
std::string platform_command();

// Whether the default microphone is a Bluetooth device; false when it cannot be told.
std::string is_bluetooth_mic_command(AudioInput& microphone);

// Opens the desktop's sound settings; a failure is only logged ("[kovi] couldn't open sound settings:
// ..."). Null.
std::string open_sound_settings_command(Shell& shell, std::FILE* log);

// The bar's note card has closed: the flag goes down and the bar stops taking the keyboard focus. Null.
std::string note_card_closed_command(std::atomic<bool>& note_card_open, WindowShell& windows);

// Whether the program starts at login; false when that cannot be found out.
std::string get_autostart_enabled_command(Autostart& autostart);

}  // namespace nuvra
