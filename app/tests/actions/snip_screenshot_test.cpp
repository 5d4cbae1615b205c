#include "app/actions/snip_screenshot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "app/tests/support/captured_log.h"
#include "platform/fake/fake_clipboard.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_screen_snip.h"

namespace nuvra {
namespace {

using ::testing::HasSubstr;

const std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13};

enum class Ends { Image, Cancelled, Unsupported };

// The tool's life and the clipboard over fake time: the script is asked at each look, which the wait
// makes every 100 ms.
struct SnipCase {
  const char* name;
  std::function<bool(std::uint64_t now_ms, test::FakeClipboard& clipboard)> script;
  Ends ends;
  std::uint64_t ends_at_ms;  // when the wait gave its answer (after the 250 ms settle for a change)
};

TEST(SnipScreenshot, TheWaitEndsByTheClipboardTheToolsAbsenceOrTheTimeLimit) {
  const SnipCase cases[] = {
      {"the image arrives while the tool is open",
       [](std::uint64_t now, test::FakeClipboard& clipboard) {
         if (now == 3'000) clipboard.user_copies_image(png);
         return true;
       },
       Ends::Image, 3'100 + 250},
      {"the tool closes and stays closed for 1.2 s",
       [](std::uint64_t now, test::FakeClipboard&) { return now < 2'000; }, Ends::Cancelled, 3'200},
      {"closed for 1 s and back does not cancel; the count starts again when it next closes",
       [](std::uint64_t now, test::FakeClipboard&) { return now < 2'000 || (now >= 3'000 && now < 4'000); },
       Ends::Cancelled, 5'200},
      {"a tool never seen open cancels nothing before 120 s",
       [](std::uint64_t, test::FakeClipboard&) { return false; }, Ends::Cancelled, 120'000},
      {"a tool open all along is given up at 120 s", [](std::uint64_t, test::FakeClipboard&) { return true; },
       Ends::Cancelled, 120'000},
      {"text copied while the tool is open ends the wait without an image",
       [](std::uint64_t now, test::FakeClipboard& clipboard) {
         if (now == 500) clipboard.user_copies_text("hello");
         return true;
       },
       Ends::Unsupported, 600 + 250},
      {"an image that is no PNG is refused",
       [](std::uint64_t now, test::FakeClipboard& clipboard) {
         if (now == 500) clipboard.user_copies_image({'B', 'M', 0, 0});
         return true;
       },
       Ends::Unsupported, 600 + 250},
  };
  for (const SnipCase& snip_case : cases) {
    SCOPED_TRACE(snip_case.name);
    test::FakeClock clock;
    test::FakeClipboard clipboard;
    test::FakeScreenSnip tool;
    tool.set_script([&] { return snip_case.script(clock.monotonic_ms(), clipboard); });
    test::CapturedLog log;
    const auto result = snip_screenshot_png({tool, clipboard, clock, log.file()});
    EXPECT_EQ(clock.monotonic_ms(), snip_case.ends_at_ms);
    switch (snip_case.ends) {
      case Ends::Image:
        ASSERT_TRUE(result.has_value() && result->has_value());
        EXPECT_EQ(**result, (CloudImageAttachment{ImageFormat::Png, png}));
        break;
      case Ends::Cancelled: EXPECT_EQ(result, std::nullopt); break;
      case Ends::Unsupported:
        EXPECT_EQ(result, std::unexpected(CloudError(CloudErrorKind::UnsupportedAttachment)));
        EXPECT_THAT(log.text(), HasSubstr("[kovi] cloud instruction: "));
        break;
    }
  }
}

TEST(SnipScreenshot, AToolThatCannotStartFailsAtOnce) {
  test::FakeClock clock;
  test::FakeClipboard clipboard;
  test::FakeScreenSnip tool;
  test::CapturedLog log;
  tool.fail_starts("no screenshot tool is installed");
  EXPECT_EQ(snip_screenshot_png({tool, clipboard, clock, log.file()}),
            std::unexpected(CloudError(CloudErrorKind::UnsupportedAttachment)));
  EXPECT_THAT(log.text(), HasSubstr("[kovi] cloud instruction: couldn't open the snip overlay: no screenshot "
                                    "tool is installed"));
  EXPECT_EQ(clock.monotonic_ms(), 0u);
}

}  // namespace
}  // namespace nuvra
