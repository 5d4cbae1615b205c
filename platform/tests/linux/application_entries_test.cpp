#include "platform/linux/application_entries.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/tests/support/temporary_folder.h"

namespace nuvra {
namespace {

using test::TemporaryFolder;
using test::write_bytes;

std::string desktop_entry(std::string_view name) {
  return "[Desktop Entry]\nType=Application\nName=" + std::string(name) + "\nExec=/bin/true\n";
}

// A user folder and a system folder of application entries, as XDG_DATA_HOME and XDG_DATA_DIRS
// name them.
class ApplicationEntriesTest : public ::testing::Test {
 protected:
  std::filesystem::path user_entry(std::string_view relative, std::string_view name = "Anything") {
    const auto path = user_root / relative;
    write_bytes(path, desktop_entry(name));
    return path;
  }
  std::filesystem::path system_entry(std::string_view relative, std::string_view name = "Anything") {
    const auto path = system_root / relative;
    write_bytes(path, desktop_entry(name));
    return path;
  }
  std::optional<std::filesystem::path> find(std::string_view name, std::string_view language = "en") {
    return find_application_entry(std::vector{user_root, system_root}, name, language);
  }

  TemporaryFolder folder;
  std::filesystem::path user_root = folder / "home/.local/share/applications";
  std::filesystem::path system_root = folder / "usr/share/applications";
};

TEST_F(ApplicationEntriesTest, SearchesFourLevelsOfSubfoldersAndNoDeeper) {
  const auto four_down = user_entry("a/b/c/d/Visual Studio Code.desktop");
  user_entry("a/b/c/d/e/Deep Tool.desktop");

  EXPECT_EQ(find("visual studio code"), four_down);
  EXPECT_EQ(find("deep tool"), std::nullopt);
}

TEST_F(ApplicationEntriesTest, TheUsersOwnEntryWinsOverTheSystemsOfTheSameName) {
  system_entry("notepad.desktop");
  const auto own = user_entry("deeper/notepad.desktop");
  EXPECT_EQ(find("notepad"), own);
  // Found in the system's folder when the user's has none.
  const auto system_only = system_entry("gimp.desktop");
  EXPECT_EQ(find("GIMP"), system_only);
}

TEST_F(ApplicationEntriesTest, AFoldersOwnEntriesComeBeforeItsSubfolders) {
  // Whatever order the file system lists them in, the folder's own file wins over those of its many
  // subfolders.
  for (int i = 0; i < 20; ++i) user_entry("sub" + std::to_string(i) + "/Terminal.desktop");
  const auto direct = user_entry("zzz-Terminal.desktop", "terminal");
  EXPECT_EQ(find("Terminal"), direct);
}

TEST_F(ApplicationEntriesTest, MatchesTheFileNameOrTheEntryNameIgnoringCase) {
  const auto by_file = user_entry("notepad.DESKTOP", "Something Else");
  const auto by_name = user_entry("org.gnome.Calculator.desktop", "Calculadora Científica");
  const auto escaped = system_entry("tool.desktop", "Mi\\sHerramienta");
  write_bytes(user_root / "web.url", desktop_entry("Web Link"));
  write_bytes(user_root / "readme.txt", desktop_entry("Readme"));
  write_bytes(user_root / "Localized.desktop",
              "[Desktop Entry]\nName[es]=Hoja\nName = Sheet  \n[Desktop Action New]\nName=New Sheet\n");
  write_bytes(user_root / "Grouped.desktop", "Name=Outside\n[Other]\nName=Wrong Group\n");

  EXPECT_EQ(find("NOTEPAD"), by_file);
  EXPECT_EQ(find("calculadora científica"), by_name);
  EXPECT_EQ(find("CALCULADORA CIENTÍFICA"), by_name);
  EXPECT_EQ(find("org.gnome.calculator"), by_name);
  EXPECT_EQ(find("mi herramienta"), escaped);
  EXPECT_EQ(find("sheet"), user_root / "Localized.desktop");
  for (const char* missing :
       {"web link", "web", "readme", "hoja", "new sheet", "outside", "wrong group", "", "notepad.desktop"}) {
    EXPECT_EQ(find(missing), std::nullopt) << missing;
  }
}

TEST_F(ApplicationEntriesTest, TheNamesOfTheLanguageComeBeforeThePlainOnes) {
  const auto calculator = system_entry("org.gnome.Calculator.desktop");
  write_bytes(calculator,
              "[Desktop Entry]\nName=Calculator\nName[es_ES]=Calculadora\nName[eo]=Kalkulilo\n"
              "Name[es_MX.UTF-8@formal]=Calculadora MX\nName[es]=\nGenericName=Scientific Calculator\n"
              "GenericName[es]=Calculadora cient\u00edfica\n");
  const auto browser = system_entry("firefox-esr.desktop");
  write_bytes(browser,
              "[Desktop Entry]\nName=Firefox ESR\nGenericName=Web Browser\nGenericName[es]=Navegador web\n");
  // The user's own folder is searched first, and its entries' plain names equal the Spanish ones above.
  const auto plain_calculadora = user_entry("calc-tool.desktop", "Calculadora");
  const auto plain_navegador = user_entry("web-app.desktop", "Navegador Web");

  const struct {
    std::string_view spoken;
    std::string_view language;
    std::optional<std::filesystem::path> found;
  } cases[] = {
      {"calculadora", "es", calculator},
      {"Calculadora MX", "es", calculator},
      {"calculadora científica", "es", calculator},
      {"navegador web", "es", browser},
      {"scientific calculator", "es", calculator},
      {"calculator", "es", calculator},
      {"calculadora", "en", plain_calculadora},
      {"navegador web", "en", plain_navegador},
      {"calculadora científica", "en", std::nullopt},
      {"web browser", "en", browser},
      {"kalkulilo", "es", std::nullopt},
      {"kalkulilo", "en", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(find(c.spoken, c.language), c.found) << c.spoken << " in " << c.language;
}

TEST_F(ApplicationEntriesTest, SkipsWhatCannotBeReadOrNamed) {
  std::filesystem::create_directories(user_root);
  write_bytes(user_root / "bad\xff.desktop", desktop_entry("Broken Name"));
  EXPECT_EQ(find("broken name"), std::nullopt);
  EXPECT_EQ(find_application_entry(folder / "no-such-folder", "anything", "en"), std::nullopt);
  EXPECT_EQ(find_application_entry(std::vector<std::filesystem::path>{}, "anything", "en"), std::nullopt);
}

TEST_F(ApplicationEntriesTest, PassesOverWhatIsNoRegularFile) {
  // A pipe named like an entry would hold the search up until something wrote to it, and a link left
  // behind by an uninstalled package starts nothing: the search goes on to the real entries.
  std::filesystem::create_directories(user_root);
  ASSERT_EQ(::mkfifo((user_root / "tool.desktop").c_str(), 0600), 0);
  std::filesystem::create_symlink(folder / "uninstalled.desktop", user_root / "gone.desktop");
  const auto tool = user_entry("later/tool.desktop");
  const auto gone = system_entry("gone.desktop");

  EXPECT_EQ(find("tool"), tool);
  EXPECT_EQ(find("gone"), gone);
  // A link to an entry is as good as the entry.
  std::filesystem::create_symlink(system_root / "gone.desktop", user_root / "linked.desktop");
  EXPECT_EQ(find("linked"), user_root / "linked.desktop");
}

TEST(ApplicationEntryRoots, FollowTheXdgVariablesAndTheirDefaults) {
  using Roots = std::vector<std::filesystem::path>;
  const struct {
    std::string label;
    XdgDataVariables variables;
    Roots roots;
  } cases[] = {
      {"both set",
       {"/data/home", "/opt/share:/usr/share", "/home/ana"},
       {"/data/home/applications", "/opt/share/applications", "/usr/share/applications"}},
      {"defaults",
       {std::nullopt, std::nullopt, "/home/ana"},
       {"/home/ana/.local/share/applications", "/usr/local/share/applications", "/usr/share/applications"}},
      {"empty means default",
       {"", "", "/home/ana"},
       {"/home/ana/.local/share/applications", "/usr/local/share/applications", "/usr/share/applications"}},
      {"relative folders are skipped",
       {"data", "share::/usr/share", "/home/ana"},
       {"/usr/share/applications"}},
      {"no home", {std::nullopt, "/usr/share", std::nullopt}, {"/usr/share/applications"}},
  };
  for (const auto& c : cases) EXPECT_EQ(application_entry_roots(c.variables), c.roots) << c.label;
}

}  // namespace
}  // namespace nuvra
