#include "app/models/asr_engine_slot.h"

#include <utility>

namespace nuvra {

std::optional<AsrEngine> AsrEngineSlot::engine() const {
  std::lock_guard lock(mutex_);
  return engine_;
}

bool AsrEngineSlot::install(AsrEngine engine, std::uint64_t sequence) {
  std::optional<AsrEngine> replaced;  // freed after the lock is released: freeing a model takes time
  std::lock_guard lock(mutex_);
  if (sequence <= sequence_) return false;
  replaced = std::exchange(engine_, std::move(engine));
  sequence_ = sequence;
  return true;
}

}  // namespace nuvra
