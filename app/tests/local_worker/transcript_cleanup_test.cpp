/*
 * Checks what a dictation turns into when a scripted worker rewrites it, repairs its layout
 * markers, fails or is never asked. The fixture's script looks up each request in `answers` by its
 * purpose and its wrapped text, so a test fills that map first, calls clean_up, then reads the
 * result, the log and the lines the launcher received. A request without an entry gets an error
 * answer, which is how the tests make a step fail.
 */
#include "app/local_worker/transcript_cleanup.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "app/tests/local_worker/fake_worker.h"
#include "core/local_model/worker_protocol.h"
#include "platform/fake/fake_foreground_app.h"

namespace nuvra {
namespace {

using test::answer_line;
using test::FakeProcessLauncher;
using test::request_purpose;

constexpr std::string_view dictated = "first part kovi new paragraph second part";
constexpr std::string_view dictated_plain = "first part\n\nsecond part";
// Computed by the real marking function, so that the keys built from it match its spacing exactly;
// a key off by one space would get the unscripted error.
const std::string dictated_marked = mark_spoken_layout(dictated);  // "first part  [[NP]] second part"

// The dictated text inside the last message of a request line.
std::string wrapped_text(std::string_view line) {
  const std::string content = test::request_last_content(line);
  const std::string open = "<USER_MESSAGE>\n", close = "\n</USER_MESSAGE>";
  // Both tags must be in the content. The text starts after the opening tag and its line feed, 15
  // characters on, and ends at the last closing tag, so a closing tag inside the text would not
  // cut it short.
  const auto start = content.find(open) + open.size();
  return content.substr(start, content.rfind(close) - start);
}

class TranscriptCleanupTest : public test::FakeWorkerTest {
 protected:
  TranscriptCleanupTest() {
    settings.cleanup_mode = CleanupMode::Local;
    settings.cleanup_level = CleanupLevel::Medium;
    // The lambda reads `answers` at each request, not when it is set, so a test can fill or clear
    // the map after the fixture is built.
    launcher.set_script([this](std::string_view line) -> FakeProcessLauncher::Action {
      const auto found = answers.find({request_purpose(line), wrapped_text(line)});
      // An unknown purpose or text is answered with an error rather than failing the test here. It
      // comes back as "local llm: unscripted", which some tests expect.
      if (found == answers.end())
        return FakeProcessLauncher::Reply{"{\"text\":\"\",\"error\":\"unscripted\"}\n"};
      return FakeProcessLauncher::Reply{found->second};
    });
    // The name must match the one in the request that
    // PastesAnAcceptedRewriteBuiltFromTheCleanupPrompt rebuilds, or the two prompts differ.
    foreground.set_foreground("writer");
  }

  std::string clean_up(std::string_view text) {
    // The settings go in as a function, so each call sees what the test last wrote to `settings`.
    return clean_up_transcript(text, CleanupServices{[this] { return settings; }, foreground, true, slot});
  }
  std::vector<std::string> purposes() const {
    std::vector<std::string> seen;
    for (const auto& line : launcher.received_lines()) seen.push_back(request_purpose(line));
    return seen;
  }

  Settings settings = default_settings();
  test::FakeForegroundApp foreground;
  // The purpose is part of the key because one text can be sent for two purposes: the marked
  // dictation goes out for the clean-up and again for its repair.
  std::map<std::pair<std::string, std::string>, std::string> answers;  // (purpose, text) -> answer line
};

TEST_F(TranscriptCleanupTest, WithoutLocalCleanupOnlyTheLayoutChangesAndNoRequestIsMade) {
  const std::pair<CleanupMode, CleanupLevel> choices[] = {{CleanupMode::Local, CleanupLevel::None},
                                                          {CleanupMode::Raw, CleanupLevel::Light},
                                                          {CleanupMode::Raw, CleanupLevel::None}};
  for (const auto& [mode, level] : choices) {
    settings.cleanup_mode = mode;
    settings.cleanup_level = level;
    EXPECT_EQ(clean_up(dictated), dictated_plain);
  }
  // Not only is no request sent: the worker is not even started for these choices.
  EXPECT_TRUE(launcher.launches().empty());
}

TEST_F(TranscriptCleanupTest, PastesAnAcceptedRewriteBuiltFromTheCleanupPrompt) {
  // The answer keeps its [[NP]], so no repair is needed; the marker and the spaces around it
  // become one empty line.
  answers[{"cleanup", dictated_marked}] = answer_line("First part. [[NP]] Second part.");
  EXPECT_EQ(clean_up(dictated), "First part.\n\nSecond part.");

  const auto lines = launcher.received_lines();
  ASSERT_EQ(lines.size(), 1u);
  const CleanupRequest request{"writer", std::nullopt, true, CleanupLevel::Medium};
  const auto line = nlohmann::json::parse(lines[0]);
  std::vector<ChatMessage> sent;
  for (const auto& message : line.at("messages")) sent.push_back({message.at("role"), message.at("content")});
  // Compares the whole conversation, roles included, with what the prompt builder makes of the
  // marked text, not of the text as dictated.
  EXPECT_EQ(sent, build_cleanup_messages(dictated_marked, request));
}

TEST_F(TranscriptCleanupTest, KeepsThePlainTextWhenTheRewriteFailsOrIsRejected) {
  struct Case {
    const char* what;
    std::optional<std::string> answer;  // none: the worker answers an error
  };
  const Case cases[] = {
      {"worker error", std::nullopt},
      {"preamble", answer_line("Sure! Here is the text: first part [[NP]] second part")},
      {"invented words", answer_line("The quarterly figures [[NP]] were excellent indeed")},
  };
  for (const auto& [what, answer] : cases) {
    SCOPED_TRACE(what);
    answers.clear();
    // With no answer the map stays empty, and the script's error stands for the failing worker.
    if (answer) answers[{"cleanup", dictated_marked}] = *answer;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(clean_up(dictated), dictated_plain);
    const std::string log = ::testing::internal::GetCapturedStderr();
    const bool rejected =
        log.find("[kovi:win] cleanup gate rejected the edit \u2014 pasting raw\n") != std::string::npos;
    // The gate's line must appear exactly when the worker returned a text: a worker error never
    // gets as far as the gate.
    EXPECT_EQ(rejected, answer.has_value()) << log;
    // One word from the dictation and two from the answers: neither text may leak into the log.
    for (const char* words : {"part", "quarterly", "Sure"}) {
      EXPECT_EQ(log.find(words), std::string::npos) << log;
    }
  }
}

TEST_F(TranscriptCleanupTest, RepairsARewriteThatLostItsMarkers) {
  answers[{"cleanup", dictated_marked}] = answer_line("First part, second part.");
  // The repair of the whole text loses the marker again, so each part around it is sent alone.
  // That gives four requests: the clean-up, the whole text, "first part" and "second part".
  answers[{"layout_repair", dictated_marked}] = answer_line("First part, second part.");
  answers[{"layout_repair", "first part"}] = answer_line("First part.");
  answers[{"layout_repair", "second part"}] = answer_line("Second part.");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(clean_up(dictated), "First part.\n\nSecond part.");
  EXPECT_TRUE(::testing::internal::GetCapturedStderr().ends_with(
      ")\n[kovi:win] layout marker mismatch on first pass \u2014 repairing\n"))
      << "the worker's start, then the mismatch, and nothing of the text";
  EXPECT_EQ(purposes(),
            (std::vector<std::string>{"cleanup", "layout_repair", "layout_repair", "layout_repair"}));
}

TEST_F(TranscriptCleanupTest, KeepsThePlainTextWhenTheRepairFails) {
  answers[{"cleanup", dictated_marked}] = answer_line("First part, second part.");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(clean_up(dictated), dictated_plain);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find(
                "[kovi:win] layout marker repair failed (local llm: unscripted) \u2014 pasting raw\n"),
            std::string::npos);
  // An error answer ends the repair at once; the part by part attempt follows only an answer that
  // lacks its markers.
  EXPECT_EQ(purposes(), (std::vector<std::string>{"cleanup", "layout_repair"}));
}

TEST_F(TranscriptCleanupTest, KeepsThePlainTextOfADictationTooLongForTheWorkerWithoutSendingIt) {
  // The text alone already exceeds the line limit, so the request built around it must exceed it
  // too.
  std::string long_dictation;
  while (long_dictation.size() <= worker_request_line_max_bytes) long_dictation += "first part second part ";
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(clean_up(long_dictation), apply_layout_markers(mark_spoken_layout(long_dictation)));
  EXPECT_EQ(::testing::internal::GetCapturedStderr().find("part"), std::string::npos);
  EXPECT_TRUE(launcher.received_lines().empty());
}

TEST_F(TranscriptCleanupTest, KeepsThePlainTextWithoutAWorker) {
  // The fixture provides the program file, so taking it away leaves the slot nothing to start.
  std::filesystem::remove(folder / "nuvra-llm-worker");
  EXPECT_EQ(clean_up(dictated), dictated_plain);
}

TEST_F(TranscriptCleanupTest, TheRepairCallNeedsLocalModeAndAWorker) {
  const CleanupRequest request{std::nullopt, std::nullopt, false, CleanupLevel::Light};
  answers[{"layout_repair", "a [[NL]] b"}] = answer_line("A [[NL]] B");
  // Raw mode is refused before the slot is touched, although a fitting answer is scripted.
  EXPECT_EQ(repair_layout_with_worker(slot, CleanupMode::Raw, request, "a [[NL]] b"),
            std::unexpected(LayoutRepairError{"cleanup provider unavailable"}));
  EXPECT_TRUE(launcher.launches().empty());
  EXPECT_EQ(repair_layout_with_worker(slot, CleanupMode::Local, request, "a [[NL]] b"), "A [[NL]] B");
  EXPECT_EQ(repair_layout_with_worker(slot, CleanupMode::Local, request, "other"),
            std::unexpected(LayoutRepairError{"local llm: unscripted"}));

  // The worker from the calls above still runs and would go on answering. It has to stop first, so
  // that the next call needs a launch, which then fails.
  ASSERT_TRUE(slot.try_stop([](std::uint64_t) { return true; }));
  launcher.fail_launches("no");
  EXPECT_EQ(repair_layout_with_worker(slot, CleanupMode::Local, request, "a [[NL]] b"),
            std::unexpected(LayoutRepairError{"cleanup provider unavailable"}));
}

}  // namespace
}  // namespace nuvra
