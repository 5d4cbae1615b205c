/*
 * Starts applications by spoken name against a fake shell, and checks the label taken from the
 * foreground application. The fake records the names and languages searched and the entries
 * launched, so each step of execute_open_app can be checked apart from the status it returns.
 */
#include "app/actions/open_app_action.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/actions/foreground_app_label.h"
#include "platform/fake/fake_foreground_app.h"
#include "platform/fake/fake_shell.h"

namespace nuvra {
namespace {

using ::testing::ElementsAre;

TEST(OpenAppAction, LaunchesTheEntryFoundForTheNameAsSpoken) {
  test::FakeShell shell;
  // The leading blank is deliberate: the name is searched and shown untrimmed, hence the two
  // spaces after "Opened" below.
  shell.install_application(" Visual Studio Code", "/apps/code.desktop");

  const FlowbarStatus status = execute_open_app(shell, false, " Visual Studio Code");

  EXPECT_THAT(shell.searched_applications(), ElementsAre(" Visual Studio Code"));
  EXPECT_THAT(shell.launched(), ElementsAre("/apps/code.desktop"));
  EXPECT_EQ(status.text, "Opened  Visual Studio Code");
  EXPECT_TRUE(status.ok);
  EXPECT_FALSE(status.sticky);
}

TEST(OpenAppAction, SearchesTheNamesOfTheInterfaceLanguage) {
  test::FakeShell shell;
  shell.install_application("Calculadora", "/apps/org.gnome.Calculator.desktop");

  EXPECT_EQ(execute_open_app(shell, true, "Calculadora").text, "Se abri\u00f3 Calculadora");
  (void)execute_open_app(shell, false, "Calculator");
  // The flag selects the search language: true searches "es", false "en".
  EXPECT_THAT(shell.searched_languages(), ElementsAre("es", "en"));
}

TEST(OpenAppAction, AnAppThatWillNotStartIsReportedLikeAMissingOne) {
  test::FakeShell shell;
  shell.install_application("editor", "/apps/editor.desktop");
  shell.fail_launches();

  for (const char* name : {"editor", "nothing"}) {
    const FlowbarStatus status = execute_open_app(shell, false, name);
    EXPECT_EQ(status.text, std::string("Couldn't find an app named \"") + name + "\"");
    EXPECT_FALSE(status.ok);
  }
  // The failed launch of "editor" is recorded as an attempt, while "nothing" has no entry and
  // never gets that far. The user reads the same message for both.
  EXPECT_THAT(shell.launched(), ElementsAre("/apps/editor.desktop"));
}

TEST(ForegroundAppLabel, LeavesOutThisProgramItself) {
  // The whole name is compared without regard to case: "NUVRA-APP" is the program itself, but
  // "nuvra-app2" is another application and keeps its label.
  const struct {
    std::string own_name;
    std::optional<std::string> foreground;
    std::optional<std::string> label;
  } cases[] = {
      {"nuvra-app", "firefox-esr", "firefox-esr"},
      {"nuvra-app", std::nullopt, std::nullopt},
      {"nuvra-app", "nuvra-app", std::nullopt},
      {"nuvra-app", "NUVRA-APP", std::nullopt},
      {"nuvra-app", "nuvra-app2", "nuvra-app2"},
      // Without its own name the program cannot tell, and keeps every name.
      {"", "nuvra-app", "nuvra-app"},
  };
  for (const auto& c : cases) {
    test::FakeForegroundApp foreground(c.own_name);
    foreground.set_foreground(c.foreground);
    EXPECT_EQ(foreground_app_except_self(foreground), c.label)
        << c.own_name << " " << c.foreground.value_or("none");
  }
}

}  // namespace
}  // namespace nuvra
