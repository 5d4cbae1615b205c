/*
 * Sends the long recording's current state to the bar, or a default-constructed preview when no
 * state callback is set.
 */
#include "app/actions/cards/recording_preview.h"

#include "app/dictation/flowbar_events.h"

namespace nuvra {

void show_recording_preview(const CardServices& services) {
  const RecordingPreview state = services.recording_state ? services.recording_state() : RecordingPreview{};
  emit_flowbar_recording_preview(services.windows, state);
}

}  // namespace nuvra
