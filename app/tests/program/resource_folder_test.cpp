/*
 * Checks that the resource folder comes from the program file's path: the file's parent folder
 * when a path is given, and an error text instead of a folder when it is empty.
 */
#include "app/program/resource_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace nuvra {
namespace {

TEST(ProgramResourceFolder, IsTheFolderHoldingTheProgramFile) {
  const auto folder = program_resource_folder("/opt/nuvra/nuvra-app");

  ASSERT_TRUE(folder.has_value()) << folder.error();
  EXPECT_EQ(*folder, std::filesystem::path("/opt/nuvra"));
}

TEST(ProgramResourceFolder, IsUnknownWithoutTheProgramFile) {
  const auto folder = program_resource_folder({});

  ASSERT_FALSE(folder.has_value());
  EXPECT_EQ(folder.error(), "the program's own file is unknown");
}

}  // namespace
}  // namespace nuvra
