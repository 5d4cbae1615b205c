#pragma once

#include <string_view>

namespace nuvra {

// What the bar window shows of the dictation; its name is the `state` of the bar state event.
enum class BarState { Idle, Recording, Locked, Transcribing, Done };

constexpr std::string_view bar_state_name(BarState state) {
  switch (state) {
    case BarState::Idle: return "idle";
    case BarState::Recording: return "recording";
    case BarState::Locked: return "locked";
    case BarState::Transcribing: return "transcribing";
    case BarState::Done: return "done";
  }
  return "idle";
}

}  // namespace nuvra
