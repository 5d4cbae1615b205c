#pragma once

#include <cstdint>
#include <mutex>
#include <optional>

#include "asr/asr_engine.h"

namespace nuvra {

// The process-wide place of the loaded speech engine. Empty until the first successful load; each
// later successful load replaces it. The lock is held only to copy the engine out or swap it, so a
// transcription runs on its own copy and a replaced engine lives on until its last user lets go.
//
// Loads may overlap (two model changes in quick succession, a download finishing during a reload).
// Each load carries the number it was given when it was started, and the slot takes an engine only
// from a load started after the one whose engine it holds: an overtaken load never lands last.
class AsrEngineSlot {
 public:
  std::optional<AsrEngine> engine() const;

  // Puts in the engine of load `sequence` unless a later load's engine is already in; false when
  // the engine was dropped for that reason.
  bool install(AsrEngine engine, std::uint64_t sequence);

 private:
  mutable std::mutex mutex_;
  std::optional<AsrEngine> engine_;
  std::uint64_t sequence_ = 0;  // the installed engine's load number; load numbers start at 1
};

}  // namespace nuvra
