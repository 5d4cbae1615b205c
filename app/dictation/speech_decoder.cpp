/*
 * Adapts a loaded speech engine to the decoder interface by passing each call, with the engine the
 * decoder owns, to the free function of the same name. A source built on a slot asks the slot
 * afresh at each call, so a running pass keeps its decoder while the next may get another engine.
 */
#include "app/dictation/speech_decoder.h"

#include <utility>

namespace nuvra {

namespace {

class EngineSpeechDecoder final : public SpeechDecoder {
 public:
  explicit EngineSpeechDecoder(AsrEngine engine) : engine_(std::move(engine)) {}

  [[nodiscard]] std::expected<std::string, std::string> transcribe_to_text(
      std::span<const float> samples, bool spanish, std::string_view prefix,
      std::int64_t start_offset) override {
    // The qualifier is needed: inside the class the member of the same name hides the free
    // function.
    return nuvra::transcribe_to_text(engine_, samples, spanish, prefix, start_offset);
  }

  [[nodiscard]] std::expected<std::optional<std::vector<AsrSegment>>, std::string>
  transcribe_segments_background(std::span<const float> samples, bool spanish, std::string_view prompt,
                                 const AsrAbortFlag& abort) override {
    return nuvra::transcribe_segments_background(engine_, samples, spanish, prompt, abort);
  }

 private:
  AsrEngine engine_;
};

}  // namespace

std::shared_ptr<SpeechDecoder> engine_speech_decoder(AsrEngine engine) {
  return std::make_shared<EngineSpeechDecoder>(std::move(engine));
}

SpeechDecoderSource engine_slot_decoders(const AsrEngineSlot& slot) {
  return [&slot]() -> std::shared_ptr<SpeechDecoder> {
    std::optional<AsrEngine> engine = slot.engine();
    if (!engine) return nullptr;
    return engine_speech_decoder(std::move(*engine));
  };
}

}  // namespace nuvra
