#include "app/actions/clip_action.h"

#include <utility>

#include "app/actions/action_status.h"
#include "app/actions/foreground_app_label.h"
#include "app/records/session_records.h"
#include "core/runtime/log_line.h"

namespace nuvra {

void execute_clip_selection(const RecordActionServices& services, const std::optional<std::string>& tag) {
  std::optional<std::string> selection = services.keyboard.copy_selection_text();
  if (!selection) {
    write_log_line(services.log, "[kovi] clip: nothing selected");
    emit_status_pair(services.windows, in_language(services.spanish, "Nothing selected", "Nada seleccionado"),
                     false);
    return;
  }
  record_clip_session(services.records.stats, services.clock, std::move(*selection), tag,
                      foreground_app_except_self(services.foreground_app));
  emit_status_pair(services.windows, in_language(services.spanish, "Clipped", "Recortado"), true);
}

}  // namespace nuvra
