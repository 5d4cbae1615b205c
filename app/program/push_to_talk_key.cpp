#include "app/program/push_to_talk_key.h"

#include "core/runtime/fatal.h"
#include "platform/virtual_keys.h"

namespace nuvra {

PushToTalkKey push_to_talk_key(Hotkey hotkey) {
  switch (hotkey) {
    case Hotkey::Fn: return {virtual_key::LeftControl, "Fn"};
    case Hotkey::RightShift: return {virtual_key::RightShift, "RightShift"};
    case Hotkey::LeftShift: return {virtual_key::LeftShift, "LeftShift"};
    case Hotkey::LeftControl: return {virtual_key::LeftControl, "LeftControl"};
  }
  fatal("unknown push-to-talk key setting");
}

}  // namespace nuvra
