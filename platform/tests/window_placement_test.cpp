#include "platform/window_placement.h"

#include <gtest/gtest.h>

namespace nuvra {
namespace {

struct BarCase {
  MonitorArea monitor;
  LogicalSize size;
  OverlayCorner corner;
  PhysicalRect expected;
};

TEST(OverlayBarPlacement, SitsAtItsCornerOfTheWorkArea) {
  const BarCase cases[] = {
      {{0, 0, 1920, 1040, 1.0}, {44, 44}, OverlayCorner::BottomRight, {1852, 976, 44, 44}},
      {{0, 0, 1920, 1040, 1.0}, {44, 44}, OverlayCorner::TopRight, {1852, 20, 44, 44}},
      {{0, 0, 2880, 1560, 1.5}, {44, 44}, OverlayCorner::BottomRight, {2778, 1463, 66, 66}},
      {{0, 0, 2880, 1560, 1.5}, {44, 44}, OverlayCorner::TopRight, {2778, 31, 66, 66}},
      // 2 % of 728 is 14.56: the margin is truncated to 14.
      {{0, 0, 1366, 728, 1.0}, {44, 44}, OverlayCorner::BottomRight, {1298, 670, 44, 44}},
      // A work area that does not start at the origin (a second monitor, a panel on top).
      {{1920, 30, 1280, 770, 1.0}, {300, 120}, OverlayCorner::TopRight, {2876, 45, 300, 120}},
      // A half pixel rounds away from zero: 44.5 at scale 1 is 45.
      {{0, 0, 1920, 1040, 1.0}, {44.5, 44.5}, OverlayCorner::BottomRight, {1851, 975, 45, 45}},
      // Higher than the work area: the top stays on the work area's top, for either corner.
      {{0, 100, 800, 200, 1.0}, {60, 400}, OverlayCorner::BottomRight, {716, 100, 60, 400}},
      {{0, 100, 800, 200, 1.0}, {60, 400}, OverlayCorner::TopRight, {716, 100, 60, 400}},
  };
  for (const BarCase& c : cases) {
    EXPECT_EQ(overlay_bar_placement(c.monitor, c.size, c.corner), c.expected)
        << c.monitor.width << "x" << c.monitor.height << " at " << c.monitor.scale;
  }
}

TEST(OverlayBarPlacement, LeavesTheLeftEdgeWhereTheSizePutsIt) {
  // Only y is limited: a bar wider than the work area starts left of it.
  const PhysicalRect placed =
      overlay_bar_placement({0, 0, 400, 300, 1.0}, {500, 40}, OverlayCorner::TopRight);
  EXPECT_EQ(placed.x, 400 - 500 - 24);
}

struct HubCase {
  std::optional<MonitorArea> primary;
  HubWindowSize expected;
};

TEST(HubWindowSize, FollowsThePrimaryWorkArea) {
  const HubCase cases[] = {
      {MonitorArea{0, 0, 1920, 1040, 1.0}, {{920, 617}, {720, 480}}},
      {MonitorArea{0, 0, 1366, 728, 1.0}, {{920, 617}, {720, 480}}},
      // H = 680 / 1.25 - 40 = 504: 90 % of it is below the smallest height.
      {MonitorArea{0, 0, 1280, 680, 1.25}, {{920, 480}, {720, 480}}},
      {MonitorArea{0, 0, 800, 600, 1.0}, {{720, 504}, {720, 480}}},
      {MonitorArea{0, 0, 700, 500, 1.0}, {{700, 460}, {700, 460}}},
      // A work area hardly higher than the allowance still leaves one pixel.
      {MonitorArea{0, 0, 1000, 30, 1.0}, {{920, 1}, {720, 1}}},
      {std::nullopt, {{920, 617}, {720, 480}}},
  };
  for (const HubCase& c : cases) {
    EXPECT_EQ(hub_window_size(c.primary), c.expected) << (c.primary ? c.primary->width : 0);
  }
}

}  // namespace
}  // namespace nuvra
