/*
 * Turns spoken queries into Drive and Google links and checks what is opened, shown and logged.
 * The link builders are tested alone first; the actions then run against a fake shell, an event
 * recorder and a captured log. On failure the status shows the full link, while the log must not
 * contain the query.
 */
#include "app/actions/search_actions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "app/actions/search_urls.h"
#include "app/tests/support/captured_log.h"
#include "platform/fake/fake_shell.h"
#include "platform/fake/recording_event_sink.h"

namespace nuvra {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Encoding works on UTF-8 bytes, so "é" becomes %C3%A9, and a space becomes %20, not a plus sign.
// An empty query gives the My Drive page for Drive, but a search link with an empty value for
// Google.
TEST(SearchUrls, EncodeTheQueryAsOneQueryValue) {
  const struct {
    std::string query;
    std::string drive;
    std::string google;
  } cases[] = {
      {"", "https://drive.google.com/drive/my-drive", "https://www.google.com/search?q="},
      {"café & co", "https://drive.google.com/drive/search?q=caf%C3%A9%20%26%20co",
       "https://www.google.com/search?q=caf%C3%A9%20%26%20co"},
      // Nothing in the query can add a parameter, a fragment or a path.
      {"q=1&hl=xx#top/../", "https://drive.google.com/drive/search?q=q%3D1%26hl%3Dxx%23top%2F..%2F",
       "https://www.google.com/search?q=q%3D1%26hl%3Dxx%23top%2F..%2F"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(drive_search_url(c.query), c.drive) << c.query;
    EXPECT_EQ(google_search_url(c.query), c.google) << c.query;
  }
}

class SearchActionsTest : public ::testing::Test {
 protected:
  ShellActionServices services() { return {shell, windows, false, log.file()}; }

  test::FakeShell shell;
  test::RecordingEventSink windows;
  test::CapturedLog log;
};

TEST_F(SearchActionsTest, AQueryFullOfShellSyntaxReachesTheOpenerAsOneEncodedLink) {
  // The literal needs the q delimiter because the query itself contains a parenthesis followed by
  // a quote. The outer blanks are trimmed before encoding.
  execute_search_google(services(), R"q(  it's "$(rm -rf ~)"; echo `id` | tee > x && exit  )q");

  EXPECT_THAT(
      shell.opened(),
      ElementsAre("https://www.google.com/search?q=it%27s%20%22%24%28rm%20-rf%20~%29%22%3B%20echo%20%60id%60"
                  "%20%7C%20tee%20%3E%20x%20%26%26%20exit"));
  EXPECT_THAT(windows.events(),
              ElementsAre(test::RecordedEvent{"kovi_bar", "kovi://flowbar/status",
                                              R"({"text":"Opened in Google","ok":true,"sticky":false})"}));
}

TEST_F(SearchActionsTest, AnEmptyGoogleSearchOpensNothing) {
  // White space alone counts as empty after trimming, and the user gets a failed status instead of
  // a link.
  execute_search_google(services(), " \t\n");
  EXPECT_THAT(shell.opened(), IsEmpty());
  EXPECT_THAT(windows.events(),
              ElementsAre(test::RecordedEvent{"kovi_bar", "kovi://flowbar/status",
                                              R"({"text":"No search query","ok":false,"sticky":false})"}));
}

TEST_F(SearchActionsTest, AFailedOpenShowsTheErrorAndLogsItWithoutTheQuery) {
  shell.fail_opens();
  const struct {
    // Both searches have the same signature, so one loop can run them.
    void (*search)(const ShellActionServices&, std::string_view);
    std::string url;
    std::string log_line;
  } cases[] = {
      {execute_search_google, "https://www.google.com/search?q=my%20bank%20pin",
       "[kovi] google search failed to open: could not open https://www.google.com/search?q=(11 bytes)\n"},
      {execute_search_drive, "https://drive.google.com/drive/search?q=my%20bank%20pin",
       "[kovi] drive search failed to open: could not open https://drive.google.com/drive/search?q=(11 "
       "bytes)\n"},
  };
  for (const auto& c : cases) {
    windows.clear();
    // A log for each case, so that its whole text can be compared with one line.
    test::CapturedLog case_log;
    c.search({shell, windows, false, case_log.file()}, " my bank pin ");

    // The fake records the link even though opening it fails.
    EXPECT_EQ(shell.opened().back(), c.url);
    EXPECT_THAT(windows.events(),
                ElementsAre(test::RecordedEvent{
                    "kovi_bar", "kovi://flowbar/status",
                    R"({"text":"Error: could not open )" + c.url + R"(","ok":false,"sticky":false})"}));
    // The log ends the link at "q=" and gives the length of the trimmed query before encoding: "my
    // bank pin" has 11 bytes, its encoded form 15.
    EXPECT_EQ(case_log.text(), c.log_line);
    EXPECT_THAT(case_log.text(), Not(HasSubstr("bank")));
  }
}

TEST_F(SearchActionsTest, AFailedOpenOfMyDriveIsLoggedAsItIs) {
  shell.fail_opens();
  execute_search_drive(services(), "");
  // This link carries no query, so nothing is cut from it.
  EXPECT_EQ(log.text(),
            "[kovi] drive search failed to open: could not open https://drive.google.com/drive/my-drive\n");
}

}  // namespace
}  // namespace nuvra
