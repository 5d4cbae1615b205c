/*
 * Checks restarting the program and switching its start at login, with a fake launcher and a fake
 * autostart entry. A restart answers on two levels: the outer expected holds a JsonError for bad
 * arguments, and the inner CommandAnswer holds a rejection when the arguments were fine but no new
 * copy could start. The exit callback runs only after a successful launch, so this copy keeps
 * running in both failing cases. A failed autostart switch, in contrast, is only logged and still
 * answers "null".
 */
#include "app/commands/program_commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/tests/support/captured_log.h"
#include "core/json/strict_json.h"
#include "platform/fake/fake_autostart.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_process_launcher.h"

namespace nuvra {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Runs a command on arguments given as JSON text.
template <class Command>
auto call_program_command(Command command, std::string_view arguments) {
  const auto parsed = parse_strict_json(arguments);
  // ADD_FAILURE lets the function go on, where a fatal assertion could not be used because the
  // function returns a value. The command then runs on an empty object.
  if (!parsed) ADD_FAILURE() << "bad test arguments: " << arguments;
  // The temporary JSON value lives until the end of this statement, which covers the whole command
  // call.
  return command(JsonNode(parsed.value_or(nlohmann::json::object())));
}

class RestartAppTest : public ::testing::Test {
 protected:
  // Check the outer level before reading the inner one: *answer is valid only when the arguments
  // were accepted.
  std::expected<CommandAnswer, JsonError> restart_with(std::string_view arguments) {
    return call_program_command([this](const JsonNode& a) { return restart_app_command(restart, a); },
                                arguments);
  }

  test::FakeClock clock;
  test::FakeProcessLauncher launcher{clock,
                                     [](std::string_view) { return test::FakeProcessLauncher::Stall{}; }};
  std::filesystem::path executable = "/opt/Nuvra/bin/nuvra-app";
  // Started with an override of its own, which a restart without one must not pass on.
  std::vector<std::string> environment{"HOME=/home/ana", "NUVRA_LANGUAGE_OVERRIDE=es", "LANG=es_ES.UTF-8"};
  int exits = 0;
  // The callbacks read the members at the time of the call, so a test can change executable or
  // environment after the fixture is built. Exiting is only counted, which keeps the test process
  // alive.
  ProgramRestart restart{launcher, [this] { return executable; }, [this] { return environment; },
                         [this] { ++exits; }};
};

TEST_F(RestartAppTest, StartsTheProgramWithTheChosenLanguageAndEnds) {
  struct Case {
    std::string arguments;
    // std::nullopt means that the new copy's environment holds no override variable at all.
    std::optional<std::string> override_entry;
  };
  const Case cases[] = {
      {R"({"languageOverride":"spanish"})", "NUVRA_LANGUAGE_OVERRIDE=es"},
      {R"({"languageOverride":"english"})", "NUVRA_LANGUAGE_OVERRIDE=en"},
      {R"({"languageOverride":null})", std::nullopt},
      {R"({})", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    // The launcher and the exit counter carry over from case to case, so each case checks for
    // growth by exactly one.
    const std::size_t launches_before = launcher.detached_launches().size();
    const int exits_before = exits;

    const auto answer = restart_with(c.arguments);

    ASSERT_TRUE(answer.has_value()) << json_error_text(answer.error());
    EXPECT_EQ(*answer, CommandAnswer("null"));
    const auto launches = launcher.detached_launches();
    ASSERT_EQ(launches.size(), launches_before + 1);
    const DetachedLaunch& launch = launches.back();
    EXPECT_EQ(launch.executable, executable);
    EXPECT_TRUE(launch.arguments.empty());
    // The es override this copy was started with is gone, the other entries keep their order, and
    // the chosen override comes last. For "english" that gives HOME, LANG=es_ES.UTF-8 and then
    // NUVRA_LANGUAGE_OVERRIDE=en; LANG is not adjusted to the choice.
    std::vector<std::string> expected{"HOME=/home/ana", "LANG=es_ES.UTF-8"};
    if (c.override_entry) expected.push_back(*c.override_entry);
    EXPECT_EQ(launch.environment, expected);
    EXPECT_EQ(exits, exits_before + 1) << "ends only after the new copy has started";
  }
}

TEST_F(RestartAppTest, RejectsAnyOtherLanguageAndKeepsRunning) {
  // Only the exact lower-case names are accepted: neither the capitalised name nor the code "es",
  // which is the form used in the environment variable. The last case is not even an object.
  for (const char* arguments : {R"({"languageOverride":"french"})", R"({"languageOverride":"Spanish"})",
                                R"({"languageOverride":"es"})", R"({"languageOverride":1})",
                                R"({"languageOverride":["spanish"]})", R"([])"}) {
    const auto answer = restart_with(arguments);
    EXPECT_FALSE(answer.has_value()) << arguments;
  }
  EXPECT_TRUE(launcher.detached_launches().empty());
  EXPECT_EQ(exits, 0);
}

TEST_F(RestartAppTest, AnswersWhyNoNewCopyStartedAndKeepsRunning) {
  // An empty path is how the executable callback says that the program could not be located.
  executable.clear();
  auto answer = restart_with(R"({"languageOverride":"english"})");
  ASSERT_TRUE(answer.has_value());
  ASSERT_FALSE(answer->has_value());
  EXPECT_THAT(answer->error().text, ::testing::StartsWith("failed to locate executable: "));
  // The reason after the prefix is not fixed here, but there must be one.
  EXPECT_GT(answer->error().text.size(), std::string("failed to locate executable: ").size());
  EXPECT_TRUE(launcher.detached_launches().empty());

  // With a path again, this attempt gets as far as the launch, which then fails for another
  // reason.
  executable = "/opt/Nuvra/bin/nuvra-app";
  launcher.fail_launches("Permission denied");
  answer = restart_with(R"({"languageOverride":"english"})");
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(*answer,
            CommandAnswer(std::unexpect, CommandRejection{"failed to restart Nuvra: Permission denied"}));
  EXPECT_EQ(exits, 0);
}

// The new copy must not find this one still answering later launches: it would ask this copy to
// show its hub and end, and this copy ends too.
TEST_F(RestartAppTest, StopsAnsweringLaterLaunchesBeforeTheNewCopyStartsAndAgainWhenItCannot) {
  std::vector<std::string> calls;
  // Recording the number of launches made so far turns the order into something to compare: the
  // count shows whether the new copy had already been started when this ran.
  restart.stop_answering_later_launches = [&] {
    calls.push_back("stop answering after " + std::to_string(launcher.detached_launches().size()) +
                    " launches");
  };
  restart.answer_later_launches = [&] { calls.push_back("answer again"); };

  ASSERT_TRUE(restart_with(R"({})").has_value());
  // After a successful launch there is no "answer again", since this copy is about to end.
  EXPECT_THAT(calls, ElementsAre("stop answering after 0 launches"));

  calls.clear();
  launcher.fail_launches("Permission denied");
  // Only the outer level is checked, because the failed launch is a rejection inside an accepted
  // call.
  ASSERT_TRUE(restart_with(R"({})").has_value());
  // The one launch is that of the first restart, so answering again stopped before the second
  // attempt and was resumed once that attempt failed.
  EXPECT_THAT(calls, ElementsAre("stop answering after 1 launches", "answer again"));
}

TEST(RestartEnvironment, ReplacesOnlyTheOverrideVariable) {
  // An entry is dropped only when its whole name, up to the "=", matches. The three override
  // entries go, including the one with no value, while the longer names that merely contain the
  // variable's name stay.
  const std::vector<std::string> running{"NUVRA_LANGUAGE_OVERRIDE=es",
                                         "PATH=/usr/bin",
                                         "NUVRA_LANGUAGE_OVERRIDE_X=1",
                                         "XNUVRA_LANGUAGE_OVERRIDE=2",
                                         "NUVRA_LANGUAGE_OVERRIDE=",
                                         "NUVRA_LANGUAGE_OVERRIDE=en-US",
                                         "EMPTY="};
  const std::vector<std::string> kept{"PATH=/usr/bin", "NUVRA_LANGUAGE_OVERRIDE_X=1",
                                      "XNUVRA_LANGUAGE_OVERRIDE=2", "EMPTY="};
  EXPECT_THAT(restart_environment(running, std::nullopt), ElementsAreArray(kept));
  // The new entry is appended after the kept ones and does not take the place of an old one.
  std::vector<std::string> with_english = kept;
  with_english.push_back("NUVRA_LANGUAGE_OVERRIDE=en");
  EXPECT_THAT(restart_environment(running, Language::English), ElementsAreArray(with_english));
  EXPECT_THAT(restart_environment({}, Language::Spanish), ElementsAre("NUVRA_LANGUAGE_OVERRIDE=es"));
}

class SetAutostartEnabledTest : public ::testing::Test {
 protected:
  std::expected<std::string, JsonError> set_enabled(std::string_view arguments) {
    return call_program_command(
        [this](const JsonNode& a) { return set_autostart_enabled_command(autostart, a, log.file()); },
        arguments);
  }

  test::FakeAutostart autostart;
  test::CapturedLog log;
};

TEST_F(SetAutostartEnabledTest, SwitchesTheEntryAndAnswersNull) {
  // The entry is switched on directly in the fake, which does not count as an enable call. The
  // single call counted below therefore comes from the command, which enables again even when the
  // entry is already on.
  autostart.set_enabled(true);
  EXPECT_EQ(set_enabled(R"({"enabled":true})"), "null");
  EXPECT_TRUE(autostart.enabled());
  EXPECT_EQ(autostart.enable_calls(), 1u);

  EXPECT_EQ(set_enabled(R"({"enabled":false})"), "null");
  // Disabling an entry that is already off is no failure: the answer is the same and nothing is
  // logged.
  EXPECT_EQ(set_enabled(R"({"enabled":false})"), "null");
  EXPECT_FALSE(autostart.enabled());
  EXPECT_EQ(log.text(), "");
}

TEST_F(SetAutostartEnabledTest, LogsAFailureAndStillAnswersNull) {
  autostart.fail_enable("cannot write /home/ana/.config/autostart/com.nuvra.nuvra.desktop: No space left");
  EXPECT_EQ(set_enabled(R"({"enabled":true})"), "null");
  EXPECT_FALSE(autostart.enabled());
  // The failed enable left the entry off, so it is switched on in the fake to give the next call
  // something it can fail to remove.
  autostart.set_enabled(true);
  autostart.fail_disable("read-only");
  EXPECT_EQ(set_enabled(R"({"enabled":false})"), "null");
  EXPECT_TRUE(autostart.enabled());
  // Both directions log with the same prefix, so only the reason tells the two failures apart.
  EXPECT_EQ(
      log.text(),
      "[kovi] autostart toggle failed: cannot write /home/ana/.config/autostart/com.nuvra.nuvra.desktop: "
      "No space left\n"
      "[kovi] autostart toggle failed: read-only\n");
}

TEST_F(SetAutostartEnabledTest, RejectsAMissingOrNonBooleanValue) {
  // Nothing is converted to a boolean: the text "true" and the number 1 are refused like a missing
  // value.
  for (const char* arguments :
       {R"({})", R"({"enabled":null})", R"({"enabled":"true"})", R"({"enabled":1})"}) {
    EXPECT_FALSE(set_enabled(arguments).has_value()) << arguments;
  }
  // A sum of zero shows that the entry was touched in neither direction.
  EXPECT_EQ(autostart.enable_calls() + autostart.disable_calls(), 0u);
}

}  // namespace
}  // namespace nuvra
