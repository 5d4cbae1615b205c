/*
 * Pins the reply line byte for byte: one JSON object with the text first, an error field only when
 * an error is given, and a line feed at the end. The format checks use the string that
 * format_reply returns; write_reply is called only to see that it reports a failed write.
 */
#include "worker/reply_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace nuvra {
namespace {

TEST(ReplyWriter, WritesTextFirstAndTheErrorOnlyOnFailure) {
  EXPECT_EQ(format_reply("hello", std::nullopt), "{\"text\":\"hello\"}\n");
  EXPECT_EQ(format_reply("", std::nullopt), "{\"text\":\"\"}\n");
  EXPECT_EQ(format_reply("", "Decode Error 1: NoKvCacheSlot"),
            "{\"text\":\"\",\"error\":\"Decode Error 1: NoKvCacheSlot\"}\n");
}

TEST(ReplyWriter, EscapesOnlyQuotesBackslashesAndControlCharacters) {
  struct Case {
    std::string text;
    std::string written;
  };
  // The explicit length 7 keeps the leading NUL, at which a plain C string would end.
  const std::vector<Case> cases = {
      {"line\nbreak\ttab \"quoted\" back\\slash \x1b \xC3\xA9",
       R"(line\nbreak\ttab \"quoted\" back\\slash \u001b )"
       "\xC3\xA9"},
      {std::string("\0\x01\b\x0b\f\r\x1f", 7), R"(\u0000\u0001\b\u000b\f\r\u001f)"},
      {"/ \x7f \xF0\x9F\x98\x80 \xE2\x80\xA8", "/ \x7f \xF0\x9F\x98\x80 \xE2\x80\xA8"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format_reply(c.text, std::nullopt), "{\"text\":\"" + c.written + "\"}\n");
    EXPECT_EQ(format_reply("", c.text), "{\"text\":\"\",\"error\":\"" + c.written + "\"}\n");
  }
}

TEST(ReplyWriter, ReportsAFailedWrite) {
  // Writing to a stream opened for reading fails, which forces the error.
  std::FILE* read_only = std::fopen("/dev/null", "r");
  ASSERT_NE(read_only, nullptr);
  EXPECT_FALSE(write_reply(read_only, "text", std::nullopt));
  std::fclose(read_only);
}

}  // namespace
}  // namespace nuvra
