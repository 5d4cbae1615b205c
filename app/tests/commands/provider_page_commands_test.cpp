/*
 * Checks which web page each provider command hands to the shell, and what is logged when the
 * shell cannot open it. The commands answer "null" either way, so the fake shell's list of opened
 * pages and the captured log are what tell success from failure.
 */
#include "app/commands/provider_page_commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "app/tests/support/captured_log.h"
#include "core/json/strict_json.h"
#include "platform/fake/fake_shell.h"

namespace nuvra {
namespace {

using ::testing::ElementsAre;

TEST(ProviderPageCommands, TheDocumentationFollowsTheInterfaceLanguageWhereTheProviderHasOne) {
  const struct {
    const char* provider;
    const char* english;
    const char* spanish;
  } cases[] = {
      {"anthropic", "https://platform.claude.com/docs/en/get-started",
       "https://platform.claude.com/docs/es/get-started"},
      {"open_ai", "https://platform.openai.com/docs/quickstart",
       "https://platform.openai.com/docs/quickstart"},
      {"gemini", "https://ai.google.dev/gemini-api/docs/api-key",
       "https://ai.google.dev/gemini-api/docs/api-key?hl=es"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.provider);
    test::FakeShell shell;
    test::CapturedLog log;
    const auto arguments = parse_strict_json(std::string(R"({"provider": ")") + c.provider + "\"}").value();
    // The boolean chooses the language of the page: false asks for the English one and true for
    // the Spanish one.
    EXPECT_EQ(open_cloud_provider_docs_command(shell, JsonNode(arguments), false, log.file()), "null");
    EXPECT_EQ(open_cloud_provider_docs_command(shell, JsonNode(arguments), true, log.file()), "null");
    // The shell is new for each case, so the list holds exactly these two pages in call order. The
    // second provider has the same address in both columns because its page does not follow the
    // language.
    EXPECT_THAT(shell.opened(), ElementsAre(c.english, c.spanish));
  }
}

TEST(ProviderPageCommands, APageThatCannotBeOpenedIsOnlyLogged) {
  test::FakeShell shell;
  test::CapturedLog log;
  // The fake puts the requested address after this text, so the log also shows which page was
  // asked for.
  shell.fail_opens("no browser for ");
  const auto gemini = parse_strict_json(R"({"provider": "gemini"})").value();

  EXPECT_EQ(open_cloud_provider_key_page_command(shell, JsonNode(gemini), log.file()), "null");
  EXPECT_EQ(open_gemini_rate_limits_command(shell, log.file()), "null");
  EXPECT_EQ(open_openai_usage_command(shell, log.file()), "null");
  // The key page's line names the address itself, while the other two use a fixed label. In each
  // line the shell's own reason follows the colon.
  EXPECT_EQ(log.text(),
            "[kovi] couldn't open https://aistudio.google.com/apikey: "
            "no browser for https://aistudio.google.com/apikey\n"
            "[kovi] couldn't open Gemini rate limits: no browser for https://aistudio.google.com/rate-limit\n"
            "[kovi] couldn't open OpenAI usage: no browser for https://platform.openai.com/usage\n");
}

}  // namespace
}  // namespace nuvra
