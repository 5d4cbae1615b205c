#pragma once

#include "app/actions/cards/card_services.h"

namespace nuvra {

// The note command: a new empty note, created in the notes store at once and shown in the bar for
// the user to write in. Its open flag stays set, keeping the bar focusable across push-to-talk
// presses, until the bar's note_card_closed command. Each command makes a new note; nothing here
// removes one. "Error: couldn't create note" while the notes store is not open.
void execute_add_note(const CardServices& services);

}  // namespace nuvra
