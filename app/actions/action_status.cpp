/*
 * Builds the bar's status lines: the result form picks the text and the ok flag from the optional
 * error, then sends both through the pair form.
 */
#include "app/actions/action_status.h"

#include "app/dictation/flowbar_events.h"

namespace nuvra {

void emit_status_pair(EventSink& windows, std::string_view text, bool ok) {
  emit_flowbar_status(windows, FlowbarStatus{std::string(text), ok, false});
}

void emit_flowbar_result_status(EventSink& windows, std::string_view text,
                                const std::optional<std::string>& error) {
  if (error) {
    emit_status_pair(windows, "Error: " + *error, false);
  } else {
    emit_status_pair(windows, text, true);
  }
}

}  // namespace nuvra
