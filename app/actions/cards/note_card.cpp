/*
 * Creates an empty note in the store and shows it on the bar; no pending slot is used, because the
 * note already exists when it appears.
 */
#include "app/actions/cards/note_card.h"

#include <optional>

#include "app/actions/action_status.h"
#include "app/actions/cards/card_flow.h"
#include "app/records/note_records.h"
#include "core/records/note_store.h"
#include "core/runtime/log_line.h"

namespace nuvra {

void execute_add_note(const CardServices& services) {
  const std::optional<Note> note = create_note(services.records.notes, services.clock, "");
  if (!note) {
    write_log_line(services.log, "[kovi] add note: store not initialized");
    emit_status_pair(
        services.windows,
        in_language(services.spanish, "Error: couldn't create note", "Error: no se pudo crear la nota"),
        false);
    return;
  }
  // Set before the bar is focused, so a push-to-talk press meanwhile leaves it focusable. The
  // failure path above returns without touching the flag.
  services.cards.open.note.exchange(true);
  present_card(services, [&](EventSink& windows) {
    windows.emit(bar_window_label, flowbar_note_confirm_event, serialize_note(*note));
  });
}

}  // namespace nuvra
