#include "app/records/recording_transcript_notice.h"
#include "core/dictation/flowbar_payloads.h"

#include <fmt/format.h>

namespace nuvra {

// The body is built by hand because a number needs no escaping: identifier 7 gives
// {"recording_id":7}, the doubled braces printing as single ones.
void notify_recording_transcript_ready(EventSink& windows, std::uint64_t recording_id) {
  windows.emit(hub_window_label, "kovi://hub/recording-transcript-ready",
               fmt::format("{{\"recording_id\":{}}}", recording_id));
}

}  // namespace nuvra
