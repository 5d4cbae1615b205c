// Whether the desktop has a program for whatsapp: links, as GIO tells from the application entries and
// mimeapps.list of the XDG folders. GIO reads those folders' locations once per process, so each case
// asks in a child process of its own, with the folders set to the test's.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/tests/support/temporary_folder.h"
#include "platform/linux/desktop_shell.h"

namespace nuvra {
namespace {

constexpr int handler_found = 10;
constexpr int no_handler = 11;

class WhatsappHandlerTest : public ::testing::Test {
 protected:
  // The answer of has_whatsapp_handler in a child whose XDG folders are all inside the test's folder.
  int ask_in_child() {
    const pid_t child = ::fork();
    if (child == 0) {
      ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
      ::setenv("XDG_DATA_DIRS", (folder / "system").c_str(), 1);
      ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
      ::setenv("XDG_CONFIG_DIRS", (folder / "system-config").c_str(), 1);
      DesktopShell shell;
      ::_exit(shell.has_whatsapp_handler() ? handler_found : no_handler);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }

  void install_entry(const std::string& file_name, const std::string& mime_types) {
    test::write_bytes(
        folder / "data/applications" / file_name,
        "[Desktop Entry]\nType=Application\nName=Chat\nExec=/bin/true %u\nMimeType=" + mime_types + "\n");
  }

  test::TemporaryFolder folder;
};

TEST_F(WhatsappHandlerTest, TheDefaultOfTheSchemeIsAHandler) {
  install_entry("nuvra-chat.desktop", "x-scheme-handler/whatsapp;");
  test::write_bytes(folder / "config/mimeapps.list",
                    "[Default Applications]\nx-scheme-handler/whatsapp=nuvra-chat.desktop\n");
  EXPECT_EQ(ask_in_child(), handler_found);
}

TEST_F(WhatsappHandlerTest, AnEntryTheMimeCacheListsForTheSchemeIsAHandler) {
  install_entry("nuvra-chat.desktop", "x-scheme-handler/whatsapp;");
  // As update-desktop-database writes it when an application is installed.
  test::write_bytes(folder / "data/applications/mimeinfo.cache",
                    "[MIME Cache]\nx-scheme-handler/whatsapp=nuvra-chat.desktop;\n");
  EXPECT_EQ(ask_in_child(), handler_found);
}

TEST_F(WhatsappHandlerTest, EntriesForOtherSchemesAreNoHandler) {
  install_entry("nuvra-browser.desktop", "x-scheme-handler/https;x-scheme-handler/mailto;");
  test::write_bytes(folder / "config/mimeapps.list",
                    "[Default Applications]\nx-scheme-handler/https=nuvra-browser.desktop\n");
  test::write_bytes(folder / "data/applications/mimeinfo.cache",
                    "[MIME Cache]\nx-scheme-handler/https=nuvra-browser.desktop;\n");
  EXPECT_EQ(ask_in_child(), no_handler);
}

}  // namespace
}  // namespace nuvra
