#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "app/hooks/window_events.h"
#include "core/json/json_error.h"
#include "core/json/json_node.h"
#include "core/records/settings.h"
#include "platform/event_sink.h"
#include "platform/window_shell.h"

namespace nuvra {

// The commands that act on the two windows. Each answers null; a window that does not exist, and an
// event or request that goes nowhere, change nothing and are no error.

// The hub's Escape key reaches the bar as "kovi://flowbar/global_escape" (payload null), which the bar
// treats like its own Escape key.
std::string hub_escape_command(EventSink& events);

// The bar's size as resize_overlay gives it: each side at least one pixel and at most the work area's,
// when the work area is known.
LogicalSize clamp_overlay_size(LogicalSize requested, std::optional<LogicalSize> work_area);

// "width", "height": finite numbers of logical pixels. Gives the bar that size, clamped, and places it
// again at its corner; nothing while the bar does not exist.
[[nodiscard]] std::expected<std::string, JsonError> resize_overlay_command(WindowShell& windows,
                                                                           OverlayCorner corner,
                                                                           const JsonNode& arguments);

// Shows the hub and gives it the focus.
std::string open_hub_command(WindowShell& windows);
// "tag", "query": each a string, or null or absent for none. Shows the hub, then sends it
// "kovi://hub/open-history" with {"tag","query"}, none written as null.
[[nodiscard]] std::expected<std::string, JsonError> open_hub_at_history_command(WindowShell& windows,
                                                                                EventSink& events,
                                                                                const JsonNode& arguments);
// "page": a string. Shows the hub, then sends it "kovi://hub/open-page" with {"page"}.
[[nodiscard]] std::expected<std::string, JsonError> open_hub_at_page_command(WindowShell& windows,
                                                                             EventSink& events,
                                                                             const JsonNode& arguments);

}  // namespace nuvra
