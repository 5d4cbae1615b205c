/*
 * Pins down parse_strict_json from both sides: the text it takes, with each value kept, and the
 * text it refuses. A call gives either the parsed value or an error with a kind, a path and an
 * optional byte offset, and json_error_text turns that error into one line. The tests assert which
 * of the two they hold before they read it. The later ones cover the option that permits repeated
 * keys at named paths, and the limit on nesting.
 */
#include "core/json/strict_json.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace nuvra {
namespace {

using nlohmann::json;
using namespace std::string_literals;

TEST(StrictJson, AcceptsAnyLayoutAndKeepsEveryValue) {
  const auto parsed = parse_strict_json(
      " \t\r\n{\"list\" :[ 1 ,-2,\"x\\u00e9\\ud83d\\ude00\\u0000\",true,null,{},[]],\n\"n\":{\"m\":0}}\r\n "
      "\t");
  ASSERT_TRUE(parsed.has_value()) << json_error_text(parsed.error());
  // The s suffix makes a std::string with a known length, so the NUL at its end counts; a plain
  // literal would be cut there.
  const json expected = {
      {"list", {1u, -2, "x\xC3\xA9\xF0\x9F\x98\x80\0"s, true, nullptr, json::object(), json::array()}},
      {"n", {{"m", 0u}}}};
  EXPECT_EQ(*parsed, expected);
}

// The field readers tell a sign, a fraction and an exponent apart by the kind of number.
TEST(StrictJson, NumbersKeepTheirKind) {
  struct Case {
    std::string_view text;
    json::value_t kind;
  };
  // The kinds change at the edges of 64 bits: 18446744073709551615 is the largest unsigned value,
  // and one more becomes a float. An integer cannot hold a negative zero, so for -0 the kind is
  // the only trace of the sign.
  const Case cases[] = {
      {"0", json::value_t::number_unsigned},
      {"18446744073709551615", json::value_t::number_unsigned},
      {"-0", json::value_t::number_integer},
      {"-9223372036854775808", json::value_t::number_integer},
      {"18446744073709551616", json::value_t::number_float},
      {"1.0", json::value_t::number_float},
      {"1e2", json::value_t::number_float},
      {"-0.0", json::value_t::number_float},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto parsed = parse_strict_json(c.text);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->type(), c.kind);
  }
}

TEST(StrictJson, RefusesWhatIsNotOneStrictJsonValue) {
  struct Case {
    const char* name;
    std::string text;
    JsonErrorKind kind;
    std::string path;
    std::optional<std::size_t> offset;
  };
  // Offsets count bytes from 0: in {"a":1} x the x is byte 8, and text that ends too soon gives
  // its own length. The path names the element being read, so [1,] fails in list[1], which the
  // comma had begun. A repeated key is reported with the path of the object holding it and no
  // offset, even when both values are equal.
  const Case cases[] = {
      {"empty text", "", JsonErrorKind::Syntax, "", 0},
      {"only white space", " \n", JsonErrorKind::Syntax, "", 2},
      {"byte-order mark", "\xEF\xBB\xBF{}", JsonErrorKind::ByteOrderMark, "", 0},
      {"byte-order mark after white space", " \xEF\xBB\xBF{}", JsonErrorKind::Syntax, "", 1},
      {"text after the value", "{\"a\":1} x", JsonErrorKind::Syntax, "", 8},
      {"second value", "{} {}", JsonErrorKind::Syntax, "", 3},
      {"vertical tab is no white space", "{}\v", JsonErrorKind::Syntax, "", 2},
      {"NUL after the value", "{}\0"s, JsonErrorKind::Syntax, "", 2},
      {"comment", "/**/{}", JsonErrorKind::Syntax, "", 0},
      {"trailing comma", "{\"list\":[1,]}", JsonErrorKind::Syntax, "list[1]", 11},
      {"single quotes", "{'a':1}", JsonErrorKind::Syntax, "", 1},
      {"leading zero", "[01]", JsonErrorKind::Syntax, "[1]", 2},
      {"NaN", "[NaN]", JsonErrorKind::Syntax, "[0]", 1},
      {"number beyond a double", "{\"n\":1e400}", JsonErrorKind::Syntax, "n", 9},
      {"raw control character", "[\"a\x01\"]", JsonErrorKind::Syntax, "[0]", 3},
      {"raw line feed", "[\"a\nb\"]", JsonErrorKind::Syntax, "[0]", 3},
      {"repeated key", "{\"a\":1,\"b\":2,\"a\":1}", JsonErrorKind::DuplicateKey, "", std::nullopt},
      {"repeated key deep inside", "{\"items\":[{\"id\":1},{\"id\":1,\"x\":{},\"id\":2}]}",
       JsonErrorKind::DuplicateKey, "items[1]", std::nullopt},
      {"repeated key in an unknown member", "{\"x\":{\"k\":[],\"k\":[]}}", JsonErrorKind::DuplicateKey, "x",
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto parsed = parse_strict_json(c.text);
    ASSERT_FALSE(parsed.has_value());
    EXPECT_EQ(parsed.error().kind, c.kind) << json_error_text(parsed.error());
    EXPECT_EQ(parsed.error().path, c.path) << json_error_text(parsed.error());
    EXPECT_EQ(parsed.error().offset, c.offset) << json_error_text(parsed.error());
  }
}

TEST(StrictJson, RefusesStringsThatAreNotWellFormedUtf8) {
  const std::string bad_strings[] = {
      "\xFF",              // never a lead byte
      "\x80",              // lone continuation byte
      "\xC3(",             // lead byte without its continuation
      "\xC3",              // cut at the end of the string
      "\xC0\xAF",          // overlong
      "\xE0\x80\xAF",      // overlong
      "\xED\xA0\x80",      // encoded surrogate
      "\xF4\x90\x80\x80",  // above U+10FFFF
      "\\ud800",           // high surrogate escape alone
      "\\ud800\\u0041",    // high surrogate escape with no low one
      "\\udc00",           // low surrogate escape alone
  };
  for (const std::string& bad : bad_strings) {
    SCOPED_TRACE(bad);
    // Each bad string is tried as a value and as a key, so that neither place can skip the check.
    for (const std::string& text : {"{\"text\":\"ok " + bad + "\"}", "{\"" + bad + "\":1}"}) {
      const auto parsed = parse_strict_json(text);
      ASSERT_FALSE(parsed.has_value());
      EXPECT_EQ(parsed.error().kind, JsonErrorKind::Syntax);
    }
  }
  // These sit just inside the limits and must pass: U+D7FF is the last code point before the
  // surrogates, U+10FFFF the last of all, and U+FFFD is an ordinary character when the text really
  // holds it.
  EXPECT_TRUE(
      parse_strict_json("[\"\xEF\xBF\xBD \xF4\x8F\xBF\xBF \xED\x9F\xBF \\ud83d\\ude00\"]").has_value());
}

// A developer reading the error finds the place without the file's text being echoed.
TEST(StrictJson, ErrorTextNamesTheFieldAndByte) {
  const std::string text = "{\n  \"items\": [\n    {\"text\": \"secret \xFF\"}\n  ]\n}";
  const auto parsed = parse_strict_json(text);
  ASSERT_FALSE(parsed.has_value());
  EXPECT_EQ(
      json_error_text(parsed.error()),
      "items[0].text (byte 36): syntax error while parsing value - invalid string: ill-formed UTF-8 byte");
  // Ties the 36 in the expected message to the input, so an edit to the text that moves the bad
  // byte shows up here.
  EXPECT_EQ(text[36], '\xFF');

  const auto repeated = parse_strict_json("{\"items\":[{\"a b\":1,\"a b\":2}]}");
  ASSERT_FALSE(repeated.has_value());
  EXPECT_EQ(json_error_text(repeated.error()), "items[0]: duplicate key \"a b\"");

  const auto mark = parse_strict_json("\xEF\xBB\xBF{}");
  ASSERT_FALSE(mark.has_value());
  EXPECT_EQ(json_error_text(mark.error()), "byte 0: a UTF-8 byte-order mark is not allowed");
}

TEST(StrictJson, LastValueWinsOnlyInTheObjectsNamed) {
  // A name is a full path from the root, and [*] matches an array index.
  const StrictJsonOptions options{{"counts", "items[*].values", "items[*].rows[*]"}};
  const auto parsed = parse_strict_json(
      R"({"counts": {"2024-05": 1, "2024-06": 2, "2024-05": 3},
          "items": [{"values": {"a": "x", "a": "y"}, "rows": [{"k": "1", "k": "2"}, {}]}]})",
      options);
  ASSERT_TRUE(parsed.has_value()) << json_error_text(parsed.error());
  EXPECT_EQ(parsed->at("counts"), (json{{"2024-05", 3u}, {"2024-06", 2u}}));
  EXPECT_EQ(parsed->at("items")[0].at("values"), (json{{"a", "y"}}));
  EXPECT_EQ(parsed->at("items")[0].at("rows")[0], (json{{"k", "2"}}));

  const char* still_errors[] = {
      R"({"counts": {}, "counts": {}})",                      // the member holding the object
      R"({"items": [{"values": {"a": {"b": 1, "b": 2}}}]})",  // an object inside a named one
      R"({"other": {"counts": {"a": 1, "a": 2}}})",           // same key at another path
      R"({"items": [{"rows": {"k": "1", "k": "2"}}]})",       // rows itself is not named
  };
  for (const char* text : still_errors) {
    SCOPED_TRACE(text);
    const auto refused = parse_strict_json(text, options);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().kind, JsonErrorKind::DuplicateKey);
  }
}

TEST(StrictJson, LimitsNestingWithoutExhaustingTheStack) {
  const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  EXPECT_TRUE(parse_strict_json(nested(max_json_depth)).has_value());
  const auto too_deep = parse_strict_json(nested(max_json_depth + 1));
  ASSERT_FALSE(too_deep.has_value());
  EXPECT_EQ(too_deep.error().kind, JsonErrorKind::TooDeep);
  // The array that goes over the limit lies inside max_json_depth others, and each of those adds
  // one index of three characters. With a limit of 2, the path would be [0][0], 6 characters.
  EXPECT_EQ(too_deep.error().path.size(), 3 * max_json_depth);  // "[0]" per level

  // No bracket is ever closed, so a parser that read on to the end would report Syntax. TooDeep
  // shows that it stops at the limit.
  const auto hostile = parse_strict_json(std::string(1'000'000, '['));
  ASSERT_FALSE(hostile.has_value());
  EXPECT_EQ(hostile.error().kind, JsonErrorKind::TooDeep);
}

}  // namespace
}  // namespace nuvra
