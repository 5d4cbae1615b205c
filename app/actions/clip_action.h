#pragma once

#include <optional>
#include <string>

#include "app/actions/record_action_services.h"

namespace nuvra {

// The clip command: the focused application's selection, as read, becomes a clip in the dictation
// history with the optional tag (in its canonical spelling), the application's name and the time.
// "Nothing selected" when there is no selection; otherwise "Clipped", also while the statistics store
// is not open and nothing could be kept. A failed save is the store's notice alone.
void execute_clip_selection(const RecordActionServices& services, const std::optional<std::string>& tag);

}  // namespace nuvra
