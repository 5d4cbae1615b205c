// Opening applications and links on the session's desktop: an application entry of the test's own, in
// a temporary XDG_DATA_HOME, is found by its spoken name and started through GIO; a link is handed to
// the desktop's handler for its scheme as one argument, exactly as built. Both handlers are scripts of
// the test that write down what they were started with.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "app/actions/open_app_action.h"
#include "core/tests/support/environment_guard.h"
#include "core/tests/support/temporary_folder.h"
#include "platform/linux/desktop_shell.h"

namespace nuvra {
namespace {

using namespace std::chrono_literals;
using ::testing::AnyOf;
using ::testing::StartsWith;

// What a started script wrote, once it has written it; nothing after 10 s.
std::optional<std::string> wait_for_file(const std::filesystem::path& path) {
  const auto until = std::chrono::steady_clock::now() + 10s;
  while (std::chrono::steady_clock::now() < until) {
    // The script writes a temporary file and renames it, so a file that exists is complete.
    if (std::filesystem::exists(path)) return test::read_bytes(path);
    std::this_thread::sleep_for(20ms);
  }
  return std::nullopt;
}

// A script that writes how many arguments it got and each one on its own line to `marker`.
void write_recorder(const std::filesystem::path& script, const std::filesystem::path& marker) {
  test::write_bytes(script,
                    "#!/bin/sh\n"
                    "{ echo \"$#\"; for argument in \"$@\"; do printf '%s\\n' \"$argument\"; done; } > '" +
                        marker.string() +
                        ".part'\n"
                        "mv '" +
                        marker.string() + ".part' '" + marker.string() + "'\n");
  ::chmod(script.c_str(), 0755);
}

// The session's desktop with its lists of applications and associations in the test's folder only.
class SessionShellTest : public ::testing::Test {
 protected:
  SessionShellTest() {
    environment.set("XDG_DATA_HOME", (folder / "data").string());
    environment.set("XDG_DATA_DIRS", (folder / "system").string());
    environment.set("XDG_CONFIG_HOME", (folder / "config").string());
  }

  test::EnvironmentGuard environment;
  test::TemporaryFolder folder;
  DesktopShell shell;
};

TEST_F(SessionShellTest, StartsTheApplicationEntryThatTheSpokenNameMatches) {
  const auto script = folder / "my tools" / "mark it.sh";
  const auto marker = folder / "opened";
  write_recorder(script, marker);
  test::write_bytes(folder / "data/applications/Utilities/nuvra-marker.desktop",
                    "[Desktop Entry]\nType=Application\nName=Nuvra Marker Tool\nExec=\"" + script.string() +
                        "\" first \"two words\"\nTerminal=false\n");

  const FlowbarStatus status = execute_open_app(shell, false, "nuvra marker tool");

  EXPECT_EQ(status.text, "Opened nuvra marker tool");
  EXPECT_TRUE(status.ok);
  EXPECT_EQ(wait_for_file(marker), "2\nfirst\ntwo words\n");
}

TEST_F(SessionShellTest, AnAppThatIsNotInstalledIsNotFound) {
  test::write_bytes(folder / "data/applications/other.desktop",
                    "[Desktop Entry]\nType=Application\nName=Other\nExec=/bin/true\n");
  // The user hid this one: to the desktop it is deleted, Exec line or not.
  test::write_bytes(
      folder / "data/applications/nuvra-hidden.desktop",
      "[Desktop Entry]\nType=Application\nName=Nuvra Hidden Tool\nExec=/bin/true\nHidden=true\n");
  for (const std::string name : {"nuvra marker tool", "nuvra hidden tool"}) {
    const FlowbarStatus status = execute_open_app(shell, false, name);
    EXPECT_EQ(status.text, "Couldn't find an app named \"" + name + "\"");
    EXPECT_FALSE(status.ok);
  }
}

TEST_F(SessionShellTest, ALinkReachesTheSchemesHandlerAsOneArgumentExactlyAsBuilt) {
  const auto script = folder / "bin" / "record-url.sh";
  const auto marker = folder / "url";
  write_recorder(script, marker);
  test::write_bytes(folder / "data/applications/nuvra-url-recorder.desktop",
                    "[Desktop Entry]\nType=Application\nName=URL Recorder\nExec=" + script.string() +
                        " %u\nMimeType=x-scheme-handler/https;\nNoDisplay=true\n");
  test::write_bytes(folder / "config/mimeapps.list",
                    "[Default Applications]\nx-scheme-handler/https=nuvra-url-recorder.desktop\n");
  const std::string link = "https://example.com/s?q=a%20b&x=$(touch${IFS}pwned);`id`|cat>out'\"&y=2#top";

  ASSERT_TRUE(shell.shell_open(link)) << "no handler for https";

  EXPECT_EQ(wait_for_file(marker), "1\n" + link + "\n");
  EXPECT_FALSE(std::filesystem::exists(folder / "pwned"));
  EXPECT_FALSE(std::filesystem::exists(folder / "out"));
}

TEST_F(SessionShellTest, AFolderOpensWithTheDesktopsFolderHandler) {
  const auto script = folder / "bin" / "record-folder.sh";
  const auto marker = folder / "folder";
  write_recorder(script, marker);
  test::write_bytes(folder / "data/applications/nuvra-folder-recorder.desktop",
                    "[Desktop Entry]\nType=Application\nName=Folder Recorder\nExec=" + script.string() +
                        " %u\nMimeType=inode/directory;\nNoDisplay=true\n");
  test::write_bytes(folder / "config/mimeapps.list",
                    "[Default Applications]\ninode/directory=nuvra-folder-recorder.desktop\n");
  const auto generated = folder / "Generated files";
  std::filesystem::create_directories(generated);

  ASSERT_TRUE(shell.shell_open(generated.string())) << "no handler for folders";

  // GIO hands a local folder over as its path even to a handler that takes URLs; either way it is
  // one argument.
  EXPECT_THAT(wait_for_file(marker).value_or("nothing"),
              AnyOf("1\n" + generated.string() + "\n",
                    "1\nfile://" + folder.path().string() + "/Generated%20files\n"));
}

TEST_F(SessionShellTest, RefusesWhatIsNeitherALinkItOpensNorAFolder) {
  test::write_bytes(folder / "program.sh", "#!/bin/sh\ntouch ran\n");
  for (const std::string& target :
       {std::string("http://example.com"), std::string("ms-settings:sound"), (folder / "program.sh").string(),
        "file://" + (folder / "program.sh").string(), (folder / "missing").string(),
        std::string("relative/folder")}) {
    const auto opened = shell.shell_open(target);
    ASSERT_FALSE(opened) << target;
    EXPECT_THAT(opened.error(), StartsWith("could not open " + target)) << target;
  }
}

}  // namespace
}  // namespace nuvra
