// restart_app through the real launcher: the new copy (a stand-in program that reports how it was
// started) runs on its own with the language the command chose, and no override otherwise.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "app/commands/program_commands.h"
#include "core/json/strict_json.h"
#include "core/tests/support/temporary_folder.h"
#include "platform/linux/posix_process_launcher.h"

namespace nuvra {
namespace {

const std::filesystem::path environment_reporter = NUVRA_ENVIRONMENT_REPORTER;

// The report once it is there; empty when none came within the wait, which is only a bound for a
// slow machine, not a measure.
std::string wait_for_report(const std::filesystem::path& report) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline) {
    if (std::filesystem::exists(report)) return test::read_bytes(report);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return {};
}

TEST(RestartAppProcess, StartsTheNewCopyWithTheOverrideOrWithoutIt) {
  struct Case {
    const char* arguments;
    const char* report;
  };
  const Case cases[] = {
      {R"({"languageOverride":"spanish"})", "es\n0\n"},
      {R"({"languageOverride":"english"})", "en\n0\n"},
      {R"({"languageOverride":null})", "unset\n0\n"},
      {R"({})", "unset\n0\n"},
  };
  test::TemporaryFolder folder;
  PosixProcessLauncher launcher;
  int case_number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const std::filesystem::path report = folder / ("report-" + std::to_string(++case_number));
    int exits = 0;
    const ProgramRestart restart{launcher, [] { return environment_reporter; },
                                 [&] {
                                   // As if this copy had itself been started with an override.
                                   auto environment = process_environment();
                                   environment.push_back("NUVRA_LANGUAGE_OVERRIDE=fr");
                                   environment.push_back("NUVRA_TEST_REPORT_FILE=" + report.native());
                                   return environment;
                                 },
                                 [&] { ++exits; }};
    const auto arguments = parse_strict_json(c.arguments);
    ASSERT_TRUE(arguments.has_value());

    const auto answer = restart_app_command(restart, JsonNode(*arguments));

    ASSERT_TRUE(answer.has_value());
    ASSERT_TRUE(answer->has_value()) << answer->error().text;
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(wait_for_report(report), c.report);
  }
}

TEST(RestartAppProcess, AProgramThatCannotStartIsTheRejection) {
  test::TemporaryFolder folder;
  PosixProcessLauncher launcher;
  int exits = 0;
  const ProgramRestart restart{launcher, [&] { return folder / "no-such-program"; },
                               [] { return process_environment(); }, [&] { ++exits; }};
  const auto arguments = parse_strict_json("{}");
  ASSERT_TRUE(arguments.has_value());
  const auto answer = restart_app_command(restart, JsonNode(*arguments));
  ASSERT_TRUE(answer.has_value());
  ASSERT_FALSE(answer->has_value());
  EXPECT_EQ(answer->error().text, "failed to restart Nuvra: No such file or directory");
  EXPECT_EQ(exits, 0);
}

}  // namespace
}  // namespace nuvra
