/*
 * Checks that program_resource_folder finds the running test program's folder; the program must
 * keep the file name nuvra-app-tests.
 */
#include "resource_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace nuvra {
namespace {

TEST(ProgramResourceFolder, IsTheFolderHoldingTheRunningProgram) {
  const auto folder = program_resource_folder();

  ASSERT_TRUE(folder.has_value()) << folder.error();
  EXPECT_TRUE(std::filesystem::is_regular_file(*folder / "nuvra-app-tests"));
}

}  // namespace
}  // namespace nuvra
