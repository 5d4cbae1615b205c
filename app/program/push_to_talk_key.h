#pragma once

#include <cstdint>
#include <string_view>

#include "core/records/settings.h"

namespace nuvra {

// The key the push-to-talk poll and hook watch, fixed at start-up from the `hotkey` setting.
struct PushToTalkKey {
  std::uint32_t virtual_key;  // Windows virtual-key code (virtual_keys.h)
  std::string_view name;      // as the start-up log names it
};

// "fn" has no key code a program can watch: it stands for Left Ctrl, like "left_control".
PushToTalkKey push_to_talk_key(Hotkey hotkey);

}  // namespace nuvra
