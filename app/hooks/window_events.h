#pragma once

#include <string_view>

namespace nuvra {

// The events the window commands and the push-to-talk key driver send to the windows, here so that the
// key driver needs nothing of the commands.

// The hub's Escape key, and the key driver's, reach the bar as this (payload null), which the bar
// treats like its own Escape key.
inline constexpr std::string_view global_escape_event = "kovi://flowbar/global_escape";
// The hub is asked to show its history filtered, {"tag","query"}, or one page, {"page"}.
inline constexpr std::string_view hub_open_history_event = "kovi://hub/open-history";
inline constexpr std::string_view hub_open_page_event = "kovi://hub/open-page";

}  // namespace nuvra
