/*
 * Checks the line that the default panic hook writes to standard error: the thread's name and then
 * the message, redacted and shortened as for a report, or a fixed phrase when there is no text.
 */
#include "core/runtime/panic_hook.h"

#include <gtest/gtest.h>

#include <string>

namespace nuvra {
namespace {

std::string default_hook_line(const PanicInfo& info) {
  ::testing::internal::CaptureStderr();
  default_panic_hook(info);
  return ::testing::internal::GetCapturedStderr();
}

// An exception's text may quote what the thread failed on; the log gets no more of it than a report.
TEST(DefaultPanicHook, LogsTheMessageRedactedAsAReportHoldsIt) {
  const std::string long_tail(400, 'x');
  // In the second case the newline becomes a space, so "failed: " takes 8 bytes and 192 of the 400
  // x's fit into the limit of 200. The limit covers the message, not the whole line.
  const struct {
    const char* name;
    PanicInfo info;
    std::string line;
  } cases[] = {
      {"a key, a user's path and an address",
       {"final-pass", "cannot open /home/ann/diary.txt for ann@example.com with key sk-abcdefgh12345678"},
       "[kovi] panic: thread 'final-pass' panicked: cannot open <path> for <email> with key <key>\n"},
      {"a long text, cut as a report cuts it",
       {"tick", "failed:\n" + long_tail},
       "[kovi] panic: thread 'tick' panicked: failed: " + long_tail.substr(0, 200 - 8) + "\n"},
      {"no text at all",
       {"reset", std::nullopt},
       "[kovi] panic: thread 'reset' panicked with a value that is not text\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(default_hook_line(c.info), c.line);
  }
}

TEST(DefaultPanicHook, IsWhatRunsWhenNoHookIsInstalled) {
  // An empty hook stands for the default one, so this also clears whatever an earlier test
  // installed.
  set_panic_hook({});
  ::testing::internal::CaptureStderr();
  run_panic_hook({"drain", "lost /home/ann/notes.txt"});
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[kovi] panic: thread 'drain' panicked: lost <path>\n");
}

}  // namespace
}  // namespace nuvra
