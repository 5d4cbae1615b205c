/*
 * Answers the page's small questions and requests about the desktop, such as the clipboard, sound
 * settings and autostart, with JSON text. A failed platform call becomes false or a log line
 * rather than an error; the one error a page can get here is a bad argument to
 * copy_to_clipboard_command.
 */
#include "app/commands/platform_status_commands.h"

#include <utility>

#include "app/commands/json_answers.h"
#include "app/commands/microphone_checks.h"
#include "core/json/json_fields.h"
#include "core/runtime/log_line.h"

namespace nuvra {

std::expected<std::string, JsonError> copy_to_clipboard_command(SyntheticKeyboard& keyboard,
                                                                const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  std::string text = fields.required("text", read_string);
  auto read = fields.finish(std::move(text));
  if (!read) return std::unexpected(std::move(read.error()));
  return bool_json_answer(keyboard.set_clipboard_text(*read).has_value());
}

std::string get_status_command() {
  return microphone_consent_denied() ? R"({"accessibility":true,"microphone":false})"
                                     : R"({"accessibility":true,"microphone":true})";
}

std::string get_language_command(Language running_language) {
  // Any language other than Spanish answers "english".
  return running_language == Language::Spanish ? R"("spanish")" : R"("english")";
}

std::string platform_command() { return R"("windows")"; }

std::string is_bluetooth_mic_command(AudioInput& microphone) {
  return bool_json_answer(default_mic_is_bluetooth(microphone));
}

std::string open_sound_settings_command(Shell& shell, std::FILE* log) {
  if (auto opened = shell.open_sound_settings(); !opened) {
    write_log_line(log, "[kovi] couldn't open sound settings: " + opened.error());
  }
  return null_json_answer();
}

std::string note_card_closed_command(std::atomic<bool>& note_card_open, WindowShell& windows) {
  // The flag is cleared before the bar gives up focus. The earlier value is ignored, so a repeated
  // close takes the same steps and gives the same answer.
  note_card_open.exchange(false);
  windows.set_bar_focusable(false);
  return null_json_answer();
}

std::string get_autostart_enabled_command(Autostart& autostart) {
  // A failed query reads as not enabled.
  return bool_json_answer(autostart.is_enabled().value_or(false));
}

}  // namespace nuvra
