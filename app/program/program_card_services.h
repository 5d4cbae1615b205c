#pragma once

#include <functional>

#include "app/actions/cards/card_services.h"
#include "app/program/program_state.h"

namespace nuvra {

// The bar's cards over the program's state: its stores, hooks, settings, clock and application handle,
// with the desktop's bar focus, shell and keyboard. `recording_state` unset: no long recording runs.
CardServices program_card_services(ProgramState& state, PendingCards& cards, BarFocus bar, Shell& shell,
                                   SyntheticKeyboard& keyboard,
                                   std::function<RecordingPreview()> recording_state, bool spanish);

}  // namespace nuvra
