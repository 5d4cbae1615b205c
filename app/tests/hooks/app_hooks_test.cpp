/*
 * Checks that an empty hook slot can be run without effect, that a filled one calls its function
 * on every run, and that filling it twice ends the program.
 */
#include "app/hooks/app_hooks.h"

#include <gtest/gtest.h>

namespace nuvra {
namespace {

TEST(AppHooks, AnUnsetSlotDoesNothingAndASetOneRunsOnEachCall) {
  AppHooks hooks;
  EXPECT_FALSE(hooks.check_due_reminders.is_set());
  hooks.check_due_reminders.run();

  int runs = 0;
  hooks.check_due_reminders.set([&] { ++runs; });
  hooks.check_due_reminders.run();
  hooks.check_due_reminders.run();
  EXPECT_TRUE(hooks.check_due_reminders.is_set());
  EXPECT_EQ(runs, 2);
}

TEST(AppHooksDeathTest, ASlotIsSetOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  AppHooks hooks;
  hooks.check_due_reminders.set([] {});
  EXPECT_DEATH(hooks.check_due_reminders.set([] {}), "set twice");
}

}  // namespace
}  // namespace nuvra
