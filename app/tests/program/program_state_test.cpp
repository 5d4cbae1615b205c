#include "app/program/program_state.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/tests/commands/command_rig.h"

namespace nuvra {
namespace {

using ::testing::ElementsAre;

// The program's own state, not a callback of the test's: a new corner from the hub reaches the
// windows, which move the bar at its size; the same corner again moves nothing.
TEST(ProgramStateWindows, ANewBarCornerMovesTheBarThroughTheProgramsWindows) {
  test::CommandRig rig;
  nlohmann::json settings = nlohmann::json::parse(rig.call("get_settings").json);
  ASSERT_EQ(settings["overlay_corner"], "bottom_right");

  settings["overlay_corner"] = "top_right";
  ASSERT_EQ(rig.call_with("set_settings", nlohmann::json{{"settings", settings}}),
            (CommandReply{false, "null"}));
  ASSERT_EQ(rig.call_with("set_settings", nlohmann::json{{"settings", settings}}),
            (CommandReply{false, "null"}));
  settings["overlay_corner"] = "bottom_right";
  ASSERT_EQ(rig.call_with("set_settings", nlohmann::json{{"settings", settings}}),
            (CommandReply{false, "null"}));

  EXPECT_THAT(rig.windows.requests(),
              ElementsAre("replace bar top right", "hub title bar dark", "hub title bar dark",
                          "replace bar bottom right", "hub title bar dark"));
}

}  // namespace
}  // namespace nuvra
