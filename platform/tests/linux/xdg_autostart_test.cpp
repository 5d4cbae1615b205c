// The XDG autostart entry in a temporary folder: where it goes, what enable, disable and is_enabled
// do to it, and the paths it cannot name.
#include "platform/linux/xdg_autostart.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/tests/support/temporary_folder.h"

namespace nuvra {
namespace {

// The iterator throws if the folder does not exist, so call this only once enable() has created
// it. The order of the names is unspecified, which matters as soon as more than one is expected.
std::vector<std::string> folder_names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename());
  return names;
}

// An empty or relative XDG_CONFIG_HOME counts as unset and falls back to .config under the home
// folder. An absolute one needs no home at all. When neither is usable, the result is an empty
// path.
TEST(AutostartFolder, TakesXdgConfigHomeOnlyWhenAbsolute) {
  struct Case {
    const char* xdg_config_home;
    const char* home;
    std::filesystem::path folder;
  };
  const Case cases[] = {
      {"/cfg", "/home/ana", "/cfg/autostart"},
      {nullptr, "/home/ana", "/home/ana/.config/autostart"},
      {"", "/home/ana", "/home/ana/.config/autostart"},
      {"relative/cfg", "/home/ana", "/home/ana/.config/autostart"},
      {nullptr, "home/ana", ""},
      {nullptr, nullptr, ""},
      {"/cfg", nullptr, "/cfg/autostart"},
  };
  for (const Case& c : cases) {
    // Streaming a null char pointer is not allowed, hence the placeholder text.
    EXPECT_EQ(autostart_folder_for(c.xdg_config_home, c.home), c.folder)
        << (c.xdg_config_home ? c.xdg_config_home : "(unset)") << " / " << (c.home ? c.home : "(unset)");
  }
}

class XdgAutostartTest : public ::testing::Test {
 protected:
  // The members are initialised in the order of declaration, and each later one uses those above
  // it: folder needs config, and autostart needs folder and executable. Keep that order.
  test::TemporaryFolder config;
  const std::filesystem::path folder = config / "autostart";  // not there yet
  const std::filesystem::path executable = "/opt/Nuvra/bin/nuvra-app";
  XdgAutostart autostart{folder, executable};
};

TEST_F(XdgAutostartTest, EnablesOnceDisablesAndReportsWhatWasLastSet) {
  // The folder does not exist yet, and that has to read as "not enabled", not as an error.
  EXPECT_EQ(autostart.is_enabled(), false);
  ASSERT_TRUE(autostart.enable().has_value());
  ASSERT_TRUE(autostart.enable().has_value());
  EXPECT_EQ(autostart.is_enabled(), true);
  EXPECT_EQ(folder_names(folder), std::vector<std::string>{"com.nuvra.nuvra.desktop"})
      << "one entry, no temporary file left";
  EXPECT_EQ(test::read_bytes(autostart.entry_path()),
            "[Desktop Entry]\n"
            "Type=Application\n"
            "Name=Nuvra\n"
            "Exec=\"/opt/Nuvra/bin/nuvra-app\"\n"
            "Terminal=false\n"
            "X-GNOME-Autostart-enabled=true\n");

  ASSERT_TRUE(autostart.disable().has_value());
  EXPECT_EQ(autostart.is_enabled(), false);
  // This also shows that disabling removes the entry but keeps the folder, since listing a missing
  // folder would throw.
  EXPECT_TRUE(folder_names(folder).empty());
  EXPECT_TRUE(autostart.disable().has_value()) << "nothing to disable is no error";
}

// Both objects use the same entry, so the last one enabled wins. Being enabled means that the
// entry names this object's own executable, not merely that an entry exists.
TEST_F(XdgAutostartTest, AnEntryForAnotherExecutableIsNotOursUntilEnabledAgain) {
  XdgAutostart moved(folder, "/usr/local/bin/nuvra-app");
  ASSERT_TRUE(moved.enable().has_value());
  EXPECT_EQ(autostart.is_enabled(), false);
  ASSERT_TRUE(autostart.enable().has_value());
  EXPECT_EQ(autostart.is_enabled(), true);
  EXPECT_EQ(moved.is_enabled(), false);
}

TEST_F(XdgAutostartTest, ReadsAnEntryRewrittenByTheDesktopsTools) {
  // Other groups, comments, blanks around "=" and CR LF line ends.
  test::write_bytes(autostart.entry_path(),
                    "# edited\r\n[Desktop Entry]\r\nName[es]=Nuvra\r\nExec = \"/opt/Nuvra/bin/nuvra-app\"\r\n"
                    "[Desktop Action quit]\r\nExec=/bin/false\r\n");
  EXPECT_EQ(autostart.is_enabled(), true);
  // The same Exec value that counted above no longer does, because only its group has changed.
  test::write_bytes(autostart.entry_path(), "[Desktop Action x]\nExec=\"/opt/Nuvra/bin/nuvra-app\"\n");
  EXPECT_EQ(autostart.is_enabled(), false) << "an Exec line outside the main group starts nothing at login";
}

// Each switch line is appended after a valid Exec line, so the switch alone decides the result.
// The last row opens a new group first, which puts its Hidden key outside the main one.
TEST_F(XdgAutostartTest, AnEntryTheDesktopSwitchedOffIsDisabledUntilEnabledAgain) {
  const struct {
    const char* switch_line;
    bool enabled;
  } cases[] = {
      {"Hidden=true\n", false},
      {"X-GNOME-Autostart-enabled=false\n", false},
      {"X-GNOME-Autostart-enabled = false\r\n", false},
      {"Hidden=false\n", true},
      {"X-GNOME-Autostart-enabled=true\n", true},
      {"[Desktop Action quit]\nHidden=true\n", true},  // not the main group
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.switch_line);
    test::write_bytes(autostart.entry_path(),
                      std::string("[Desktop Entry]\nType=Application\nExec=\"/opt/Nuvra/bin/nuvra-app\"\n") +
                          c.switch_line);
    EXPECT_EQ(autostart.is_enabled(), c.enabled);
    ASSERT_TRUE(autostart.enable().has_value());
    EXPECT_EQ(autostart.is_enabled(), true) << "enabling writes the entry afresh";
  }
}

// An empty folder is something std::filesystem::remove would delete, so disable() has to tell it
// from an entry and report an error. The query, in contrast, simply answers false.
TEST_F(XdgAutostartTest, LeavesAFolderUnderTheEntrysNameAlone) {
  std::filesystem::create_directories(autostart.entry_path());
  EXPECT_EQ(autostart.is_enabled(), false);
  EXPECT_FALSE(autostart.disable().has_value());
  EXPECT_TRUE(std::filesystem::is_directory(autostart.entry_path()));
}

TEST(XdgAutostartFailures, FailsWithATextAndWritesNothing) {
  test::TemporaryFolder config;
  struct Case {
    std::filesystem::path folder;
    std::filesystem::path executable;
  };
  // In rows like the last two, the slash ends the hex escape. A hex digit right after it would
  // become part of the escape.
  const Case cases[] = {
      {"", "/opt/Nuvra/bin/nuvra-app"},       // no folder known
      {config / "a", "nuvra-app"},            // not absolute
      {config / "b", ""},                     // no executable known
      {config / "c", "/opt/\xff/nuvra-app"},  // not UTF-8
      {config / "d", "/opt/a\x01/app"},       // a control character
  };
  for (const Case& c : cases) {
    XdgAutostart autostart(c.folder, c.executable);
    const auto enabled = autostart.enable();
    ASSERT_FALSE(enabled.has_value()) << c.folder << " " << c.executable;
    EXPECT_FALSE(enabled.error().empty());
    // Without a folder there is no location where an entry could have been left.
    if (!c.folder.empty()) {
      EXPECT_FALSE(std::filesystem::exists(autostart.entry_path()));
    }
  }
  // With no folder known, both calls return an error. This differs from a known folder without an
  // entry, where disabling succeeds and the query answers false.
  XdgAutostart nowhere({}, "/opt/Nuvra/bin/nuvra-app");
  EXPECT_FALSE(nowhere.disable().has_value());
  EXPECT_FALSE(nowhere.is_enabled().has_value());
}

// Two layers of escaping are stacked. Quoting puts a backslash before a reserved character, then
// the string escape doubles that backslash, so a quote ends up behind two of them. A backslash in
// the path becomes two, then four. A percent sign is only doubled, and a tab only becomes the two
// characters \t.
TEST(DesktopEntryExecValue, QuotesThePathAndEscapesItsReservedCharacters) {
  struct Case {
    std::string path;
    std::string value;
  };
  const Case cases[] = {
      {"/opt/nuvra", R"("/opt/nuvra")"},
      {"/opt/My Apps/nuvra", R"("/opt/My Apps/nuvra")"},
      {R"(/opt/say "hi"/nuvra)", R"("/opt/say \\"hi\\"/nuvra")"},
      {"/opt/$HOME/`id`/nuvra", R"("/opt/\\$HOME/\\`id\\`/nuvra")"},
      {R"(/opt/back\slash/nuvra)", R"("/opt/back\\\\slash/nuvra")"},
      {"/opt/50%/nuvra", R"("/opt/50%%/nuvra")"},
      {"/opt/tab\there/nuvra", R"("/opt/tab\there/nuvra")"},
      {"/opt/it's/ñandú/nuvra", R"("/opt/it's/ñandú/nuvra")"},
  };
  for (const Case& c : cases) EXPECT_EQ(desktop_entry_exec_value(c.path), c.value) << c.path;
}

}  // namespace
}  // namespace nuvra
