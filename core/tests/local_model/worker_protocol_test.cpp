/*
 * Covers the text protocol between the program and its local model worker: a request is written as
 * one JSON line, and an answer line is read back as either a text or an error. The error cases
 * also check that dictated words stay out of messages that get logged. The last test covers the
 * separate choice of whether the worker is used at all.
 */
#include "core/local_model/worker_protocol.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/local_model/cleanup_choice.h"

namespace nuvra {
namespace {

TEST(WorkerProtocol, WritesOneRequestLineWithEveryMessageInOrder) {
  // The space after \x01 ends the hex escape; without it the letters c, a and f would be read as
  // further digits.
  const std::vector<ChatMessage> messages{{"system", "Keep \"quotes\"\tand\\slashes"},
                                          {"user", "line one\nline two\r\x01 caf\xc3\xa9 /"},
                                          {"assistant", ""}};
  // Line breaks inside a message are escaped, so the only raw newline is the one that ends the
  // request. The slash and the UTF-8 bytes stay as they are.
  EXPECT_EQ(worker_request_line(messages, "cleanup"),
            "{\"messages\":[{\"role\":\"system\",\"content\":\"Keep \\\"quotes\\\"\\tand\\\\slashes\"},"
            "{\"role\":\"user\",\"content\":\"line one\\nline two\\r\\u0001 caf\xc3\xa9 /\"},"
            "{\"role\":\"assistant\",\"content\":\"\"}],\"max_tokens\":400,\"purpose\":\"cleanup\"}\n");
  EXPECT_EQ(worker_request_line({}, "warmup"),
            "{\"messages\":[],\"max_tokens\":400,\"purpose\":\"warmup\"}\n");
}

TEST(WorkerProtocol, SendsIllFormedUtf8AsReplacementCharacters) {
  // The worker ends on a line that is not UTF-8, so such bytes must never reach it.
  const std::vector<ChatMessage> messages{{"user",
                                           "a\xff"
                                           "b\xc3"}};
  // The byte 0xFF and the lone lead byte 0xC3 each become U+FFFD, which is EF BF BD in UTF-8. The
  // literals are split before b because b is a hex digit.
  EXPECT_EQ(worker_request_line(messages, "transform"),
            "{\"messages\":[{\"role\":\"user\",\"content\":\"a\xef\xbf\xbd"
            "b\xef\xbf\xbd\"}],"
            "\"max_tokens\":400,\"purpose\":\"transform\"}\n");
}

TEST(WorkerProtocol, ReadsTheAnswerLine) {
  struct Case {
    std::string line;
    std::expected<std::string, std::string> answer;
  };
  // A string error wins over the text, while an error that is null or a number is ignored. An
  // absent or non-string text, or JSON that is not an object, reads as an empty answer and not as
  // a failure.
  const Case cases[] = {
      {"{\"text\":\"Hello.\\nNew \\\"line\\\"\\t\"}\n", "Hello.\nNew \"line\"\t"},
      {"{\"text\":\"\",\"error\":\"generation failed\"}\n", std::unexpected("local llm: generation failed")},
      {"{\"text\":\"kept\",\"error\":\"but failed\"}", std::unexpected("local llm: but failed")},
      {"{\"text\":\"t\",\"error\":null}", "t"},
      {"{\"error\":5,\"text\":\"t\"}", "t"},
      {"{\"text\":5}", ""},
      {"{}", ""},
      {"[\"text\"]", ""},
      {"{\"text\":\"caf\xc3\xa9\"}\r\n", "caf\xc3\xa9"},
  };
  for (const auto& [line, answer] : cases) EXPECT_EQ(read_worker_reply(line), answer) << line;
}

TEST(WorkerProtocol, DescribesAnUnreadableAnswerWithoutQuotingIt) {
  for (const std::string line : {"secret words", "{\"text\":\"secret", "{\"text\":\"a\"} secret"}) {
    const auto answer = read_worker_reply(line);
    // error() may be called only when no value is held, so this check has to stop the test.
    ASSERT_FALSE(answer.has_value()) << line;
    EXPECT_TRUE(answer.error().starts_with("local worker answer is not valid JSON (byte ")) << answer.error();
    EXPECT_EQ(answer.error().find("secret"), std::string::npos) << answer.error();
  }
}

TEST(WorkerProtocol, KeepsAnErrorOnlyUpToTheValueItQuotes) {
  // A bad request names the offending string, which may be dictated words; the error is logged.
  struct Case {
    // Already escaped for JSON, since it is pasted between quotes below.
    std::string error;
    std::string message;
  };
  // The message is cut at the first double quote after decoding, and the space before it goes too.
  // Backticks do not cause a cut.
  const Case cases[] = {
      {R"(bad request: invalid type: string \"my secret \\\"words\\\"\", expected a sequence at line 1 column 40)",
       "local llm: bad request: invalid type: string"},
      {R"(\"at once)", "local llm: "},
      {"bad request: duplicate field `max_tokens` at line 1 column 28",
       "local llm: bad request: duplicate field `max_tokens` at line 1 column 28"},
  };
  for (const auto& [error, message] : cases) {
    const std::string line = "{\"text\":\"\",\"error\":\"" + error + "\"}\n";
    EXPECT_EQ(read_worker_reply(line), std::unexpected(message)) << line;
  }
}

// Both conditions count: Raw stays off even at High, and Local stays off at None.
TEST(CleanupChoice, OnlyLocalModeWithALevelUsesTheWorker) {
  struct Case {
    CleanupMode mode;
    CleanupLevel level;
    bool uses_worker;
  };
  const Case cases[] = {
      {CleanupMode::Raw, CleanupLevel::None, false},   {CleanupMode::Raw, CleanupLevel::Light, false},
      {CleanupMode::Raw, CleanupLevel::High, false},   {CleanupMode::Local, CleanupLevel::None, false},
      {CleanupMode::Local, CleanupLevel::Light, true}, {CleanupMode::Local, CleanupLevel::Medium, true},
      {CleanupMode::Local, CleanupLevel::High, true},
  };
  for (const auto& [mode, level, uses_worker] : cases) {
    EXPECT_EQ(local_cleanup_enabled(mode, level), uses_worker)
        << static_cast<int>(mode) << " " << static_cast<int>(level);
  }
}

}  // namespace
}  // namespace nuvra
