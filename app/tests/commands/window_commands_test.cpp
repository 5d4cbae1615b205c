/*
 * Runs the window commands against a fake shell and a recording event sink, so no real window is
 * needed. Arguments start as JSON text, reach a command wrapped in a JsonNode, and the effects are
 * then read back: placements and requests from the shell, and target window, event name and
 * payload from the sink. The fakes are local to a test, so nothing recorded carries over to the
 * next one.
 */
#include "app/commands/window_commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/json/strict_json.h"
#include "platform/fake/fake_window_shell.h"
#include "platform/fake/recording_event_sink.h"

namespace nuvra {
namespace {

using test::FakeWindowShell;
using test::RecordedEvent;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The text must be strict JSON: value() makes a mistyped literal fail here, before a command sees
// it.
nlohmann::json window_arguments(std::string_view text) { return parse_strict_json(text).value(); }

TEST(WindowCommands, TheBarsSizeIsKeptWithinTheWorkArea) {
  // Width and height are clamped separately, first down to the work area and at last up to 1. The
  // order shows in the final case: a 0 x 0 work area would give 0 x 0, but the lower bound wins
  // and the result is 1 x 1.
  const LogicalSize work_area{1366, 728};
  const struct {
    LogicalSize requested;
    std::optional<LogicalSize> work_area;
    LogicalSize placed;
  } cases[] = {
      {{44, 44}, work_area, {44, 44}},
      {{320.5, 180}, work_area, {320.5, 180}},
      {{5000, 180}, work_area, {1366, 180}},
      {{320, 1e308}, work_area, {320, 728}},
      {{0, -40}, work_area, {1, 1}},
      {{5000, 0.25}, std::nullopt, {5000, 1}},  // no monitor found: only the lower bound
      {{44, 44}, LogicalSize{0, 0}, {1, 1}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(clamp_overlay_size(c.requested, c.work_area), c.placed)
        << c.requested.width << " x " << c.requested.height;
  }
}

TEST(WindowCommands, ResizingPlacesTheBarAtItsCornerOnlyWhenItExists) {
  FakeWindowShell windows;
  const nlohmann::json size = window_arguments(R"({"width": 2400, "height": 120})");
  EXPECT_EQ(resize_overlay_command(windows, OverlayCorner::TopRight, JsonNode(size)).value(), "null");
  // The requested width of 2400 comes back as 1920, the width of the fake's work area, while 120
  // fits and stays. The command therefore clamps before it places.
  EXPECT_THAT(windows.placements(),
              ElementsAre(FakeWindowShell::Placement{{1920, 120}, OverlayCorner::TopRight}));

  FakeWindowShell no_bar;
  no_bar.set_bar_exists(false);
  // A missing bar is no error: the reply is still "null", and the shell gets no request at all.
  EXPECT_EQ(resize_overlay_command(no_bar, OverlayCorner::BottomRight, JsonNode(size)).value(), "null");
  EXPECT_THAT(no_bar.requests(), IsEmpty());
}

TEST(WindowCommands, TheHubsEscapeReachesTheBar) {
  test::RecordingEventSink events;
  EXPECT_EQ(hub_escape_command(events), "null");
  EXPECT_THAT(events.events(),
              ElementsAre(RecordedEvent{"kovi_bar", "kovi://flowbar/global_escape", "null"}));
}

TEST(WindowCommands, OpeningTheHubAtAPlaceShowsItAndTellsItWhere) {
  FakeWindowShell windows;
  test::RecordingEventSink events;
  // Both keys may be left out. The event still carries them, as explicit nulls, so its receiver
  // gets the same two keys whether they were absent, null or set.
  const nlohmann::json none = window_arguments("{}");
  EXPECT_EQ(open_hub_at_history_command(windows, events, JsonNode(none)).value(), "null");
  const nlohmann::json search = window_arguments(R"({"tag": null, "query": "invoice \"May\""})");
  EXPECT_EQ(open_hub_at_history_command(windows, events, JsonNode(search)).value(), "null");
  const nlohmann::json page = window_arguments(R"({"page": "settings"})");
  EXPECT_EQ(open_hub_at_page_command(windows, events, JsonNode(page)).value(), "null");

  EXPECT_THAT(windows.requests(), ElementsAre("show main", "show main", "show main"));
  EXPECT_THAT(events.events(),
              ElementsAre(RecordedEvent{"main", "kovi://hub/open-history", R"({"tag":null,"query":null})"},
                          RecordedEvent{"main", "kovi://hub/open-history",
                                        R"({"tag":null,"query":"invoice \"May\""})"},
                          RecordedEvent{"main", "kovi://hub/open-page", R"({"page":"settings"})"}));
}

TEST(WindowCommands, AWrongArgumentShowsNothing) {
  FakeWindowShell windows;
  test::RecordingEventSink events;
  // Arguments are checked before anything happens: had the window been shown first, a failed
  // command would still leave a "show main" request behind.
  const nlohmann::json no_page = window_arguments(R"({"page": 3})");
  EXPECT_FALSE(open_hub_at_page_command(windows, events, JsonNode(no_page)).has_value());
  const nlohmann::json bad_tag = window_arguments(R"({"tag": ["work"]})");
  EXPECT_FALSE(open_hub_at_history_command(windows, events, JsonNode(bad_tag)).has_value());
  EXPECT_THAT(windows.requests(), IsEmpty());
  EXPECT_THAT(events.events(), IsEmpty());
}

}  // namespace
}  // namespace nuvra
