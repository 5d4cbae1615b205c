/*
 * Checks that the process-wide data key can be installed once, reads back unchanged, and is never
 * made from a failed random source.
 */
#include "core/crypto/data_key.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/tests/crypto/failing_random_source.h"

namespace nuvra {
namespace {

using ::testing::ExitedWithCode;

// The key cell is process-wide and write-once, so each case runs in a child process of its own.

TEST(DataKeyDeathTest, CellIsEmptyUntilInstalledThenHoldsTheKey) {
  // The child's exit status names the step that broke: 1 for a cell already filled, 2 for a
  // missing or different key after installation.
  EXPECT_EXIT(
      {
        if (current_data_key().has_value()) std::_Exit(1);
        const DataKey key = new_data_key();
        set_data_key(key);
        const auto installed = current_data_key();
        std::_Exit(installed && *installed == key ? 0 : 2);
      },
      ExitedWithCode(0), "");
}

TEST(DataKeyDeathTest, SecondInstallationIsFatal) {
  EXPECT_EXIT(
      {
        set_data_key(new_data_key());
        set_data_key(new_data_key());
      },
      ExitedWithCode(EXIT_FAILURE), "data key initialized twice");
}

TEST(DataKeyDeathTest, FailingRandomSourceIsFatal) {
  test::FailingRandomSource failing;
  EXPECT_EXIT(new_data_key(failing), ExitedWithCode(EXIT_FAILURE), "system RNG unavailable");
}

// Needs no child process, because making a key does not fill the cell.
TEST(DataKey, NewKeysDiffer) { EXPECT_NE(new_data_key(), new_data_key()); }

}  // namespace
}  // namespace nuvra
