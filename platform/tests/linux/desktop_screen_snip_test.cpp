#include "platform/linux/desktop_screen_snip.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/tests/support/temporary_folder.h"

namespace nuvra {
namespace {

// The installed programs, each in /usr/bin.
ProgramFinder installed(std::initializer_list<std::string> names) {
  return [programs =
              std::set<std::string>(names)](std::string_view name) -> std::optional<std::filesystem::path> {
    if (!programs.contains(std::string(name))) return std::nullopt;
    return std::filesystem::path("/usr/bin") / name;
  };
}

TEST(ChooseSnipCommand, TakesTheFirstInstalledToolThatCanReachTheClipboard) {
  const struct {
    std::initializer_list<std::string> installed;
    std::optional<std::vector<std::string>> argv;  // the program, its arguments, and xclip when it needs one
  } cases[] = {
      {{"gnome-screenshot", "spectacle", "import", "xclip"}, {{"/usr/bin/gnome-screenshot", "-a", "-c"}}},
      {{"spectacle", "import", "xclip"}, {{"/usr/bin/spectacle", "-r", "-b", "-c"}}},
      {{"import", "xclip"}, {{"/usr/bin/import", "/usr/bin/xclip"}}},
      // import writes files only: without xclip its picture could not reach the clipboard.
      {{"import"}, std::nullopt},
      {{"xclip"}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const auto& test_case : cases) {
    const std::optional<SnipCommand> command = choose_snip_command(installed(test_case.installed));
    std::optional<std::vector<std::string>> argv;
    if (command) {
      argv.emplace(std::vector<std::string>{command->executable.string()});
      argv->insert(argv->end(), command->arguments.begin(), command->arguments.end());
      if (command->clipboard_handoff) argv->push_back(command->clipboard_handoff->string());
    }
    EXPECT_EQ(argv, test_case.argv);
  }
}

TEST(FindProgramInFolders, SearchesOnlyAbsoluteFolders) {
  test::TemporaryFolder folder;
  const std::filesystem::path tool = folder.path() / "gnome-screenshot";
  std::ofstream(tool) << "#!/bin/sh\n";
  std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
  // The same folder named from the working folder: a program there must not be taken.
  const std::string relative = std::filesystem::relative(folder.path()).string();
  ASSERT_FALSE(relative.empty());
  ASSERT_NE(relative.front(), '/');

  const struct {
    std::string folders;
    std::optional<std::filesystem::path> found;
  } cases[] = {
      {folder.path().string(), tool},
      {"::" + folder.path().string(), tool},
      {relative, std::nullopt},
      {relative + ":" + folder.path().string(), tool},
      {"", std::nullopt},
  };
  for (const auto& test_case : cases) {
    SCOPED_TRACE(test_case.folders);
    EXPECT_EQ(find_program_in_folders(test_case.folders, "gnome-screenshot"), test_case.found);
  }
  EXPECT_EQ(find_program_in_folders(folder.path().string(), "spectacle"), std::nullopt);
}

}  // namespace
}  // namespace nuvra
