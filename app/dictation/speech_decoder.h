#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/models/asr_engine_slot.h"
#include "asr/asr_engine.h"
#include "asr/asr_segment.h"

namespace nuvra {

// The two decodes of a dictation on one loaded speech engine. The program's decoder holds a copy of
// the engine, so a model swapped in the middle of a pass does not disturb it; tests script what is
// heard. The caller holds the decode lock around each call.
class SpeechDecoder {
 public:
  virtual ~SpeechDecoder() = default;

  // The final pass: transcribe_to_text.
  [[nodiscard]] virtual std::expected<std::string, std::string> transcribe_to_text(
      std::span<const float> samples, bool spanish, std::string_view prefix, std::int64_t start_offset) = 0;

  // An incremental pass: transcribe_segments_background.
  [[nodiscard]] virtual std::expected<std::optional<std::vector<AsrSegment>>, std::string>
  transcribe_segments_background(std::span<const float> samples, bool spanish, std::string_view prompt,
                                 const AsrAbortFlag& abort) = 0;
};

// The decoder of the engine loaded now; null while none is loaded.
using SpeechDecoderSource = std::function<std::shared_ptr<SpeechDecoder>()>;

// The decoder of `engine`, keeping it alive as long as the decoder lives.
std::shared_ptr<SpeechDecoder> engine_speech_decoder(AsrEngine engine);

// A decoder of the engine in `slot` at each call (copied out under the slot's lock), or null while
// the slot is empty. The slot must outlive the source.
SpeechDecoderSource engine_slot_decoders(const AsrEngineSlot& slot);

}  // namespace nuvra
