#pragma once

#include "app/actions/cards/card_services.h"

namespace nuvra {

// The start-recording command: the bar's recording preview with the state of the long recording (none
// running, or its start). Nothing starts or stops here, and the bar's focus is left alone.
void show_recording_preview(const CardServices& services);

}  // namespace nuvra
