/*
 * Pins what read_worker_request makes of one JSON line: either a request whose missing fields have
 * their defaults, or a single error with exact wording and column. Two tables drive the checks,
 * one of accepted lines with the fields they must give and one of rejected lines with their
 * messages. The last test marks the deepest nesting that is still accepted, one level below the
 * case that the second table rejects. As whole messages are compared, any change of wording or of
 * the point where a fault is noticed fails here.
 */
#include "worker/request_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nuvra {
namespace {

// The line and each field that it must give. A field the line leaves out is listed with its
// default: no messages, empty texts and 400 for max_tokens. Listing them all also shows that
// reading one key leaves the others untouched.
struct Accepted {
  std::string line;
  std::vector<ChatMessage> messages;
  std::string system;
  std::string user;
  std::int32_t max_tokens;
  std::string purpose;
};

TEST(RequestReader, AcceptsBothShapesWithDefaultsEscapesAndSkippedKeys) {
  const std::vector<Accepted> cases = {
      {"{}", {}, "", "", 400, ""},
      {R"({"messages":[],"system":"s","user":"u","max_tokens":12,"purpose":"cleanup"})",
       {},
       "s",
       "u",
       12,
       "cleanup"},
      {R"({"purpose":"p","messages":[{"role":"user","content":"hi"}],"system":"ignored later"})",
       {{"user", "hi"}},
       "ignored later",
       "",
       400,
       "p"},
      // The array form gives the values in field order; missing trailing ones keep their defaults.
      {R"([[{"role":"user","content":"hi"}],"",""])", {{"user", "hi"}}, "", "", 400, ""},
      {R"([[],"s","u",-3,"transform"])", {}, "s", "u", -3, "transform"},
      {"[]", {}, "", "", 400, ""},
      {R"({"messages":[["system","s"],{"content":"c","role":"r","extra":[1,{"x":null}]}]})",
       {{"system", "s"}, {"r", "c"}},
       "",
       "",
       400,
       ""},
      {R"({"max_tokens":-2147483648})", {}, "", "", -2147483648, ""},
      {R"({"max_tokens":2147483647})", {}, "", "", 2147483647, ""},
      {R"({"max_tokens":-0})", {}, "", "", 0, ""},
      {R"({"unknown":{"a":[1,-2.5e-3,true,false,null,{"b":"\u00e9\n"}],"c":[]},"user":"x"})",
       {},
       "",
       "x",
       400,
       ""},
      {R"({ "us\u0065r" : "x" , "purpose" :"p" })", {}, "", "x", 400, "p"},
      {R"({"user":"a\"b\\c\/d\b\f\n\r\t\u00e9\ud83d\ude00\u0000"})",
       {},
       "",
       std::string("a\"b\\c/d\b\f\n\r\t\xC3\xA9\xF0\x9F\x98\x80\0", 19),
       400,
       ""},
      {"{\"user\":\"caf\xC3\xA9 \xE2\x80\x94 ok\x7F\"}", {}, "", "caf\xC3\xA9 \xE2\x80\x94 ok\x7F", 400, ""},
  };
  for (const auto& c : cases) {
    const auto request = read_worker_request(c.line);
    // Ends the test at the first line that is refused, since the checks below dereference the
    // request.
    ASSERT_TRUE(request) << c.line << ": " << request.error();
    EXPECT_EQ(request->messages, c.messages) << c.line;
    EXPECT_EQ(request->system, c.system) << c.line;
    EXPECT_EQ(request->user, c.user) << c.line;
    EXPECT_EQ(request->max_tokens, c.max_tokens) << c.line;
    EXPECT_EQ(request->purpose, c.purpose) << c.line;
  }
}

// A line and the error it must give. The common front is left out here and added again when the
// messages are compared.
struct Rejected {
  std::string line;
  std::string message;  // without the "bad request: " in front
};

// Every fault stops the reading; the column counts bytes from 1 and points where the fault was seen.
TEST(RequestReader, RejectsFaultsWithTheirWordingAndColumn) {
  // With the enclosing object, 128 open brackets make 129 levels, one too many. The fault is seen
  // at the last bracket: 5 bytes for {"x": and 128 brackets give column 133. The closing brackets
  // make the line well formed, so the depth is its only fault.
  const std::string nested_128(128, '['), closed_128(128, ']');
  // A scalar of the wrong type is reported at its last byte: in {"user":-5} the 5 is at column 10.
  // A map or sequence is reported at the byte before its opening bracket, so {"system":{"a":1}}
  // gives column 10, the colon. Columns count bytes, not characters, so an accented letter takes
  // two. An integer just past 32 bits is an invalid value, while one too long for 64 bits is read
  // as floating point and becomes an invalid type. Array forms take no extra elements, unlike
  // objects, which skip unknown keys.
  const std::vector<Rejected> cases = {
      // Types.
      {"42", "invalid type: integer `42`, expected struct Request at line 1 column 2"},
      {R"("hi")", "invalid type: string \"hi\", expected struct Request at line 1 column 4"},
      {"null", "invalid type: null, expected struct Request at line 1 column 4"},
      {R"({"purpose":null})", "invalid type: null, expected a string at line 1 column 15"},
      {R"({"user":5})", "invalid type: integer `5`, expected a string at line 1 column 9"},
      {R"({"user":-5})", "invalid type: integer `-5`, expected a string at line 1 column 10"},
      {R"({"system":{"a":1}})", "invalid type: map, expected a string at line 1 column 10"},
      {R"({"messages":{}})", "invalid type: map, expected a sequence at line 1 column 12"},
      {R"({"messages":null})", "invalid type: null, expected a sequence at line 1 column 16"},
      {R"({"messages":[5]})", "invalid type: integer `5`, expected struct Msg at line 1 column 14"},
      {R"({"messages":["x"]})", "invalid type: string \"x\", expected struct Msg at line 1 column 16"},
      {R"({"messages":[null]})", "invalid type: null, expected struct Msg at line 1 column 17"},
      {R"({"messages":[["r","c"],true]})",
       "invalid type: boolean `true`, expected struct Msg at line 1 column 27"},
      {R"({"messages":[{"role":false,"content":"c"}]})",
       "invalid type: boolean `false`, expected a string at line 1 column 26"},
      {R"({"messages":[["r",[]]]})", "invalid type: sequence, expected a string at line 1 column 18"},
      {R"({"max_tokens":1.5})", "invalid type: floating point `1.5`, expected i32 at line 1 column 17"},
      {R"({"max_tokens":1e3})", "invalid type: floating point `1000.0`, expected i32 at line 1 column 17"},
      {R"({"max_tokens":1e16})", "invalid type: floating point `1e16`, expected i32 at line 1 column 18"},
      {R"({"max_tokens":1E-7})", "invalid type: floating point `1e-7`, expected i32 at line 1 column 18"},
      {R"({"max_tokens":0.0001})", "invalid type: floating point `0.0001`, expected i32 at line 1 column 20"},
      {R"({"max_tokens":-2.50})", "invalid type: floating point `-2.5`, expected i32 at line 1 column 19"},
      {R"({"max_tokens":99999999999999999999})",
       "invalid type: floating point `1e20`, expected i32 at line 1 column 34"},
      {R"({"max_tokens":"5"})", "invalid type: string \"5\", expected i32 at line 1 column 17"},
      {R"({"max_tokens":true})", "invalid type: boolean `true`, expected i32 at line 1 column 18"},
      {R"({"max_tokens":[]})", "invalid type: sequence, expected i32 at line 1 column 14"},
      {R"({"max_tokens":2147483648})",
       "invalid value: integer `2147483648`, expected i32 at line 1 column 24"},
      {R"({"max_tokens":-2147483649})",
       "invalid value: integer `-2147483649`, expected i32 at line 1 column 25"},
      // Shape: a fault found after its value takes the column where the enclosing value closed.
      {R"({"max_tokens":1,"max_tokens":2})", "duplicate field `max_tokens` at line 1 column 28"},
      {R"({"max_tokens":1,"max_tokens"})", "duplicate field `max_tokens` at line 1 column 29"},
      {R"({"messages":[{"role":"a","content":"b","role":"c"}]})",
       "duplicate field `role` at line 1 column 45"},
      {R"({"messages":[{"role":"a"}]})", "missing field `content` at line 1 column 25"},
      {R"({"messages":[{"content":"b"}]})", "missing field `role` at line 1 column 28"},
      {R"({"messages":[[]]})", "invalid length 0, expected struct Msg with 2 elements at line 1 column 15"},
      {R"({"messages":[["a"]]})",
       "invalid length 1, expected struct Msg with 2 elements at line 1 column 18"},
      {R"({"messages":[["a","b","c"]]})", "trailing characters at line 1 column 23"},
      {R"([[],"","",400,"",6])", "trailing characters at line 1 column 18"},
      {R"({"messages":[["a","b",]]})", "trailing comma at line 1 column 23"},
      {"{} {}", "trailing characters at line 1 column 4"},
      {R"({"user":"x"}})", "trailing characters at line 1 column 13"},
      // Syntax.
      {"x", "expected value at line 1 column 1"},
      {"nul", "EOF while parsing a value at line 1 column 3"},
      {R"({"user":nx})", "expected ident at line 1 column 10"},
      {R"({"user":)", "EOF while parsing a value at line 1 column 8"},
      {R"({"a":1)", "EOF while parsing an object at line 1 column 6"},
      {"[", "EOF while parsing a list at line 1 column 1"},
      {R"({"user" "x"})", "expected `:` at line 1 column 9"},
      {R"({"user":"x" "y":1})", "expected `,` or `}` at line 1 column 13"},
      {R"({"messages":[["a" "b"]]})", "expected `,` or `]` at line 1 column 19"},
      {R"({"user":"x",})", "trailing comma at line 1 column 13"},
      {R"({"messages":[{"role":"a","content":"b"},]})", "trailing comma at line 1 column 41"},
      {R"({5:1})", "key must be a string at line 1 column 2"},
      {"{\"user\":\"\xC3\xA9\",5}", "key must be a string at line 1 column 14"},
      {R"({"user":"x)", "EOF while parsing a string at line 1 column 10"},
      {R"({"user":"\x"})", "invalid escape at line 1 column 11"},
      {R"({"user":"\u12"})", "invalid escape at line 1 column 15"},
      {R"({"user":"\u12)", "EOF while parsing a string at line 1 column 13"},
      {R"({"user":"\ud800"})", "unexpected end of hex escape at line 1 column 16"},
      {R"({"user":"\udc00"})", "lone leading surrogate in hex escape at line 1 column 15"},
      {R"({"user":"\ud83d\u0041"})", "lone leading surrogate in hex escape at line 1 column 21"},
      {"{\"user\":\"a\tb\"}",
       "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 11"},
      {R"({"max_tokens":01})", "invalid number at line 1 column 16"},
      {R"({"max_tokens":-})", "invalid number at line 1 column 16"},
      {R"({"max_tokens":1.})", "invalid number at line 1 column 17"},
      {R"({"max_tokens":1.)", "EOF while parsing a value at line 1 column 16"},
      {R"({"max_tokens":1e})", "invalid number at line 1 column 17"},
      {R"({"max_tokens":1e999})", "number out of range at line 1 column 19"},
      // Skipped values are checked as strictly, with their own columns.
      {"{\"x\":\"a\tb\"}",
       "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 7"},
      {R"({"x":[1,]})", "expected value at line 1 column 9"},
      {R"({"x":{"a":1,}})", "key must be a string at line 1 column 13"},
      {R"({"x":01})", "invalid number at line 1 column 7"},
      {R"({"x":-})", "invalid number at line 1 column 7"},
      {R"({"x":1.})", "invalid number at line 1 column 8"},
      {R"({"x":[1 2]})", "expected `,` or `]` at line 1 column 9"},
      {R"({"x":{"a" 1}})", "expected `:` at line 1 column 11"},
      {R"({"x":[)", "EOF while parsing a list at line 1 column 6"},
      {R"({"x":"\q"})", "invalid escape at line 1 column 8"},
      {"{\"x\":" + nested_128 + closed_128 + "}", "recursion limit exceeded at line 1 column 133"},
  };
  for (const auto& c : cases) {
    const auto request = read_worker_request(c.line);
    // An accepted line ends the test here, because error() may be read only from a failed result.
    ASSERT_FALSE(request) << c.line;
    EXPECT_EQ(request.error(), "bad request: " + c.message) << c.line;
  }
}

TEST(RequestReader, NestsUpTo128Levels) {
  // The object is the first level and the 127 arrays are the others, which makes exactly 128.
  // Together with the rejected line of 128 arrays this fixes the limit from both sides, so moving
  // it by one either way fails a test.
  const std::string deepest = "{\"x\":" + std::string(127, '[') + std::string(127, ']') + "}";
  EXPECT_TRUE(read_worker_request(deepest));
}

}  // namespace
}  // namespace nuvra
