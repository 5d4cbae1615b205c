#include "app/program/program_card_services.h"

#include <utility>

namespace nuvra {

CardServices program_card_services(ProgramState& state, PendingCards& cards, BarFocus bar, Shell& shell,
                                   SyntheticKeyboard& keyboard,
                                   std::function<RecordingPreview()> recording_state, bool spanish) {
  return {
      .cards = cards,
      .bar = std::move(bar),
      .windows = state.platform.app,
      .shell = shell,
      .keyboard = keyboard,
      .clock = state.platform.clock,
      .records = state.records,
      .documents = state.documents,
      .hooks = state.hooks,
      .settings_snapshot = [&state] { return state.live_settings.settings_snapshot(); },
      .recording_state = std::move(recording_state),
      .spanish = spanish,
  };
}

}  // namespace nuvra
