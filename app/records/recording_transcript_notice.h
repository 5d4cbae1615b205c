#pragma once

#include <cstdint>

#include "platform/event_sink.h"

namespace nuvra {

// Tells the hub that a stored recording's transcript is ready: "kovi://hub/recording-transcript-ready"
// to the window "main" with {"recording_id": id}.
void notify_recording_transcript_ready(EventSink& windows, std::uint64_t recording_id);

}  // namespace nuvra
