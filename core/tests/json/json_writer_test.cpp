/*
 * Fixes the exact bytes that the JSON writers produce and checks that the strict parser can read
 * them back. Documents are built as ordered_json, written in the pretty or compact form and
 * compared with literal texts. Values that JSON cannot express must give an error with a path,
 * while ill-formed UTF-8 is replaced and still written. The AppendJsonString tests take the
 * compact writer as the reference: append_json_string must add the same bytes to a string as that
 * writer yields for the same text.
 */
#include "core/json/json_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/json/strict_json.h"

namespace nuvra {
namespace {

using nlohmann::ordered_json;
using namespace std::string_literals;

// A record as a store's writer builds it: keys in declared order (not sorted), every key present.
ordered_json sample_record() {
  ordered_json item;
  item["id"] = 7u;
  item["text"] = "Llamar a Ana";
  item["done"] = false;
  // An empty optional becomes null instead of leaving the key out. The lifetime below shows the
  // other case, where the 3 is written as a plain number.
  item["due_ts"] = json_or_null(std::optional<std::uint64_t>{});
  item["tags"] = std::vector<std::string>{};
  item["values"] = std::map<std::string, std::string>{};
  item["offset"] = -60;
  ordered_json store;
  // The explicit array() guarantees a list with one element. With nlohmann, plain braces around a
  // single value may be taken as that value itself.
  store["items"] = ordered_json::array({item});
  store["lifetime"] = json_or_null(std::optional<std::uint64_t>{3});
  store["log"] = ordered_json::array();
  store["extra"] = ordered_json::object();
  return store;
}

// Two spaces per level, empty lists and objects on one line, and no line break at the end.
TEST(JsonWriter, PrettyFormIsTheStoredLayout) {
  const auto text = write_json_pretty(sample_record());
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(*text,
            "{\n"
            "  \"items\": [\n"
            "    {\n"
            "      \"id\": 7,\n"
            "      \"text\": \"Llamar a Ana\",\n"
            "      \"done\": false,\n"
            "      \"due_ts\": null,\n"
            "      \"tags\": [],\n"
            "      \"values\": {},\n"
            "      \"offset\": -60\n"
            "    }\n"
            "  ],\n"
            "  \"lifetime\": 3,\n"
            "  \"log\": [],\n"
            "  \"extra\": {}\n"
            "}");
}

TEST(JsonWriter, CompactFormHasNoWhiteSpace) {
  const auto text = write_json_compact(sample_record());
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(*text,
            R"({"items":[{"id":7,"text":"Llamar a Ana","done":false,"due_ts":null,"tags":[],"values":{},)"
            R"("offset":-60}],"lifetime":3,"log":[],"extra":{}})");
  EXPECT_EQ(write_json_compact(ordered_json::array()), "[]");
  EXPECT_EQ(write_json_pretty(ordered_json::object()), "{}");
}

TEST(JsonWriter, EscapesOnlyWhatJsonRequires) {
  struct Case {
    // A std::string, not a char pointer, so that a text such as "a\0b"s keeps its three bytes.
    std::string text;
    std::string written;
  };
  const Case cases[] = {
      {"quote \" backslash \\ slash /", R"("quote \" backslash \\ slash /")"},
      {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
      {"\x01\x0B\x1B\x1F"s, R"("\u0001\u000b\u001b\u001f")"},
      {"a\0b"s, R"("a\u0000b")"},
      {"\x7F", "\"\x7F\""},
      {"ñ € 😀 \xEF\xBF\xBD", "\"ñ € 😀 \xEF\xBF\xBD\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    EXPECT_EQ(write_json_compact(ordered_json(c.text)), c.written);
    const auto read_back = parse_strict_json(c.written);
    ASSERT_TRUE(read_back.has_value());
    EXPECT_EQ(read_back->get<std::string>(), c.text);
  }
}

// The digits are the fewest that give the same double again, so 0.1 stays "0.1" and a third takes
// sixteen digits.
TEST(JsonWriter, FloatsComeOutShortAndReadBackExactly) {
  struct Case {
    double value;
    std::string written;
  };
  const Case cases[] = {
      {1.0, "1.0"},          {0.1, "0.1"},       {-0.0, "-0.0"},
      {1.5e300, "1.5e+300"}, {5e-324, "5e-324"}, {1.0 / 3.0, "0.3333333333333333"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    EXPECT_EQ(write_json_compact(ordered_json(c.value)), c.written);
    const auto read_back = parse_strict_json(c.written);
    ASSERT_TRUE(read_back.has_value());
    // "1.0" must not shrink to "1", which would be read back as an integer.
    ASSERT_TRUE(read_back->is_number_float());
    // -0.0 and 0.0 compare equal, so the value check alone would not notice a lost sign.
    EXPECT_EQ(std::signbit(read_back->get<double>()), std::signbit(c.value));
    EXPECT_EQ(read_back->get<double>(), c.value);
  }
}

// A value without a faithful text would make the file unreadable later: it is refused now, by path,
// and no text is produced.
TEST(JsonWriter, RefusesValuesWithoutAFaithfulText) {
  struct Case {
    const char* name;
    ordered_json value;
    std::string error_text;
  };
  ordered_json nan_score = sample_record();
  // On its own the library would write a NaN as null and lose it without notice. It sits deep in
  // the record so that the path is checked too.
  nan_score["items"][0]["score"] = std::numeric_limits<double>::quiet_NaN();
  ordered_json infinite = ordered_json::array({1, std::numeric_limits<double>::infinity()});
  const Case cases[] = {
      {"NaN", nan_score, "items[0].score: number is not finite"},
      {"infinity", infinite, "[1]: number is not finite"},
      {"binary", ordered_json::binary({1, 2}), "top level: binary data has no JSON form"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both forms must refuse the value with the same kind, path and message.
    for (const auto& written : {write_json_pretty(c.value), write_json_compact(c.value)}) {
      ASSERT_FALSE(written.has_value());
      EXPECT_EQ(written.error().kind, JsonErrorKind::Unwritable);
      EXPECT_EQ(json_error_text(written.error()), c.error_text);
    }
  }
}

// Text from the speech engine or the clipboard may hold ill-formed UTF-8; the record must still be
// saved, with U+FFFD in place of each bad sequence, and read back.
TEST(JsonWriter, WritesIllFormedUtf8AsReplacementCharacters) {
  // 0xC3 opens a two-byte sequence, but a space follows, so it alone is replaced and the space
  // stays. 0xFF and 0xFE give one replacement each, as do the two bytes of the overlong 0xC0 0x80.
  // That pair is used as a key, because keys need the same treatment as values.
  ordered_json record = ordered_json::object();
  record["text"] = "caf\xC3 ok \xFF\xFE";
  record["values"] = ordered_json::object({{"\xC0\x80", 1u}});
  const auto written = write_json_compact(record);
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(*written,
            "{\"text\":\"caf\xEF\xBF\xBD ok \xEF\xBF\xBD\xEF\xBF\xBD\","
            "\"values\":{\"\xEF\xBF\xBD\xEF\xBF\xBD\":1}}");
  EXPECT_TRUE(parse_strict_json(*written).has_value());
  EXPECT_TRUE(write_json_pretty(record).has_value());
}

TEST(JsonWriter, WrittenTextReadsBackAsTheSameValue) {
  const ordered_json record = sample_record();
  for (const auto& written : {write_json_pretty(record), write_json_compact(record)}) {
    ASSERT_TRUE(written.has_value());
    const auto read_back = parse_strict_json(*written);
    ASSERT_TRUE(read_back.has_value());
    // Parsing yields an object with sorted keys, so the record is converted to the sorting json
    // type as well. The order of keys is thus left out of this comparison.
    EXPECT_EQ(ordered_json(*read_back).dump(), nlohmann::json(record).dump());
  }
}

TEST(AppendJsonString, WritesWhatTheDocumentWriterWrites) {
  // The last five texts are ill-formed UTF-8: a sequence cut short, stray bytes, an encoded
  // surrogate, an overlong form and three bytes of a four-byte character.
  const std::string texts[] = {
      "",
      "plain",
      "quote \" and backslash \\ and slash /",
      "\b\f\n\r\t",
      "\x01\x1f\x7f"s,
      "NUL \0 inside"s,
      "ñandú — 😀",
      "caf\xC3 cut short",
      "\xFF\xFE stray",
      "\xED\xA0\x80 surrogate",
      "\xC0\xAF overlong",
      "\xF0\x9F\x98",
  };
  for (const std::string& text : texts) {
    // The leading "x" shows that the function appends and leaves earlier content in place.
    std::string appended = "x";
    append_json_string(appended, text);
    EXPECT_EQ(appended, "x" + write_json_compact(nlohmann::ordered_json(text)).value())
        << ::testing::PrintToString(text);
  }
}

// Long texts are scanned eight bytes at a time, so each byte that needs an escape (and its
// neighbours that do not) is tried at every offset.
TEST(AppendJsonString, EscapesAtEveryPlaceInALongText) {
  // Several inserts are the neighbours of bytes that need an escape: 0x20 follows the last control
  // character, "!" and "#" surround the quote, "[" and "]" surround the backslash. An off-by-one
  // in a range check shows up here.
  const std::string inserts[] = {"\"",   "\\", "\n",   "\x1f", "\0"s,      "\x1f\x20",
                                 "\0!"s, " ",  "\x7f", "!#[]", "\xC3\xA9", "\xC3"};
  for (const std::string& insert : inserts) {
    // 24 letters make three steps of eight. The insert goes before each of them and, at 24, after
    // the last.
    for (std::size_t at = 0; at <= 24; ++at) {
      std::string text(24, 'a');
      text.insert(at, insert);
      std::string appended;
      append_json_string(appended, text);
      EXPECT_EQ(appended, write_json_compact(nlohmann::ordered_json(text)).value())
          << ::testing::PrintToString(text);
    }
  }
}

// Every byte value on its own, at each place against the eight-byte steps: the fast path must escape
// exactly what the library escapes, and leave an ill-formed byte to the library's replacement.
TEST(AppendJsonString, WritesEveryByteValueAsTheDocumentWriterDoes) {
  // The counter is wider than a byte on purpose, since an unsigned char would wrap to 0 after 0xFF
  // and never end the loop.
  for (unsigned value = 0; value <= 0xFF; ++value) {
    // With the inserted byte the text has 18 bytes: two full steps and a rest of two, so the byte
    // also lands in the rest.
    for (std::size_t at = 0; at <= 17; ++at) {
      std::string text(17, 'a');
      text.insert(at, 1, static_cast<char>(value));
      std::string appended;
      append_json_string(appended, text);
      ASSERT_EQ(appended, write_json_compact(nlohmann::ordered_json(text)).value())
          << ::testing::PrintToString(text);
    }
  }
}

}  // namespace
}  // namespace nuvra
