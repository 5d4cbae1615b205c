#include "app/actions/immediate_actions.h"

#include <fmt/format.h>

#include "app/actions/action_status.h"
#include "app/records/task_records.h"
#include "core/runtime/log_line.h"
#include "platform/virtual_keys.h"

namespace nuvra {

void press_enter(const VoiceActionServices& services) {
  services.keyboard.send_key_press(virtual_key::Enter);
  emit_status_pair(services.windows, in_language(services.spanish, "Sent", "Enviado"), true);
}

void undo_last(const VoiceActionServices& services, bool undo_with_text) {
  if (undo_with_text) {
    emit_status_pair(services.windows, in_language(services.spanish, "Cancelled", "Cancelado"), true);
    return;
  }
  services.keyboard.send_ctrl_chord(virtual_key::KeyZ);
  emit_status_pair(services.windows, in_language(services.spanish, "Undone", "Deshecho"), true);
}

std::optional<std::string> paste_again(const VoiceActionServices& services) {
  const std::optional<std::string> text = services.last_paste.text();
  if (!text || text->empty()) {
    write_log_line(services.log, "[kovi] paste: nothing to repaste yet");
    emit_status_pair(services.windows,
                     in_language(services.spanish, "Nothing to paste yet", "Nada que pegar todavía"), false);
    return std::nullopt;
  }
  std::optional<std::string> error;
  if (auto pasted = services.keyboard.paste_text(*text); !pasted) {
    error = std::string(clipboard_error_text(pasted.error()));
  }
  emit_flowbar_result_status(services.windows, in_language(services.spanish, "Pasted", "Pegado"), error);
  return error;
}

void copy_dictated_text(const VoiceActionServices& services, std::string_view text) {
  std::optional<std::string> error;
  if (auto copied = services.keyboard.set_clipboard_text(text); !copied) {
    error = std::string(clipboard_error_text(copied.error()));
    write_log_line(services.log, fmt::format("[kovi] copy failed: {}", *error));
  }
  emit_flowbar_result_status(services.windows, in_language(services.spanish, "Copied", "Copiado"), error);
}

FlowbarStatusBasic add_task_from_text(const VoiceActionServices& services, std::string_view text) {
  if (create_task(services.tasks, services.clock, text, services.log)) {
    return {std::string(in_language(services.spanish, "Added to Tasks", "Añadido a Tareas")), true};
  }
  return {std::string(
              in_language(services.spanish, "Error: Couldn't add task", "Error: no se pudo añadir la tarea")),
          false};
}

}  // namespace nuvra
