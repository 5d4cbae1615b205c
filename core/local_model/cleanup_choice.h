#pragma once

#include "core/records/settings.h"

namespace nuvra {

// Whether a dictation is rewritten by the local model: only with clean-up mode local and a level
// other than none. Otherwise it gets the layout markers alone and no worker request is made (the
// warm-up follows the same rule).
constexpr bool local_cleanup_enabled(CleanupMode mode, CleanupLevel level) {
  return mode == CleanupMode::Local && level != CleanupLevel::None;
}

}  // namespace nuvra
