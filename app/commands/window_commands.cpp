/*
 * Carries out the UI commands that act on the hub and bar windows: resizing the bar, showing the
 * hub and sending events to either page. Commands with arguments read them all through a
 * JsonRecordReader, whose finish yields the values or an error, and only then touch a window or
 * send an event. A rejected call therefore has no visible effect. Success is answered with JSON
 * null.
 */
#include "app/commands/window_commands.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "app/commands/json_answers.h"
#include "core/dictation/flowbar_payloads.h"
#include "core/json/json_fields.h"
#include "core/json/json_writer.h"

namespace nuvra {
namespace {

// The type is tested first because get<double> throws on a value that is not a number. NaN has to
// be stopped here: it compares false with everything, so it would pass through both bounds of
// clamp_side unchanged.
[[nodiscard]] std::expected<double, JsonError> read_finite_number(const JsonNode& node) {
  if (!node.value().is_number() || !std::isfinite(node.value().get<double>())) {
    return std::unexpected(node.type_error("a finite number"));
  }
  return node.value().get<double>();
}

// The limit is itself raised to 1, so an empty work area still gives a usable side. With a limit
// of 900, 1200 becomes 900 and 0.4 becomes 1; with a limit of 0 every request becomes 1.
double clamp_side(double requested, std::optional<double> limit) {
  const double side = std::max(requested, 1.0);
  return limit ? std::min(side, std::max(*limit, 1.0)) : side;
}

}  // namespace

std::string hub_escape_command(EventSink& events) {
  events.emit(bar_window_label, global_escape_event, null_json_answer());
  return null_json_answer();
}

LogicalSize clamp_overlay_size(LogicalSize requested, std::optional<LogicalSize> work_area) {
  return {clamp_side(requested.width, work_area ? std::optional(work_area->width) : std::nullopt),
          clamp_side(requested.height, work_area ? std::optional(work_area->height) : std::nullopt)};
}

std::expected<std::string, JsonError> resize_overlay_command(WindowShell& windows, OverlayCorner corner,
                                                             const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  LogicalSize requested;
  requested.width = fields.required("width", read_finite_number);
  requested.height = fields.required("height", read_finite_number);
  auto read = fields.finish(requested);
  if (!read) return std::unexpected(std::move(read.error()));
  // Tested after the arguments, so a malformed call is an error even while there is no bar.
  if (windows.has_overlay_bar()) {
    windows.place_overlay_bar(clamp_overlay_size(*read, windows.overlay_work_area()), corner);
  }
  return null_json_answer();
}

std::string open_hub_command(WindowShell& windows) {
  windows.show_main_window();
  return null_json_answer();
}

std::expected<std::string, JsonError> open_hub_at_history_command(WindowShell& windows, EventSink& events,
                                                                  const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  nlohmann::ordered_json payload = nlohmann::ordered_json::object();
  payload["tag"] = json_or_null(fields.optional("tag", read_string));
  payload["query"] = json_or_null(fields.optional("query", read_string));
  auto read = fields.finish(std::move(payload));
  if (!read) return std::unexpected(std::move(read.error()));
  windows.show_main_window();
  events.emit(hub_window_label, hub_open_history_event, compact_json_answer(*read));
  return null_json_answer();
}

std::expected<std::string, JsonError> open_hub_at_page_command(WindowShell& windows, EventSink& events,
                                                               const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  nlohmann::ordered_json payload = nlohmann::ordered_json::object();
  payload["page"] = fields.required("page", read_string);
  auto read = fields.finish(std::move(payload));
  if (!read) return std::unexpected(std::move(read.error()));
  windows.show_main_window();
  events.emit(hub_window_label, hub_open_page_event, compact_json_answer(*read));
  return null_json_answer();
}

}  // namespace nuvra
