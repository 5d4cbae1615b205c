/*
 * Checks the streamed reader and writer of a StatsStore against the reader that goes through a
 * JSON document. One test writes stores, reads the text back by both routes and writes it again,
 * expecting identical text. The other feeds a table of inputs to both readers. The direct reader
 * may decline any input, but a store it does return has to equal the one the document reader
 * gives.
 */
#include "core/records/stats_store_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/json/json_writer.h"
#include "core/records/stats_store.h"

namespace nuvra {
namespace {

using namespace std::string_literals;

// The sessions hold values that are easy to lose in JSON: quotes, control characters, the largest
// integers, a tag that is empty beside one that is absent, and a lone UTF-8 lead byte. The first
// text needs its s suffix, because a plain literal converted to std::string would stop at the
// embedded NUL.
StatsStore varied_store() {
  StatsStore store;
  store.sessions.push_back(
      {1, 2, 3, 4, "línea\n\"dos\"\t\\ \x01 \0 fin"s, "App", "Tag", std::nullopt, false, "ask"});
  store.sessions.push_back({18446744073709551615u, 4294967295u, 0, 0, "", std::nullopt, std::nullopt,
                            TransformOutput{TransformKind::TranslateEn, "😀"}, true, std::nullopt});
  store.sessions.push_back(
      {5, 0, 0, 0, "\xC3 ill-formed", std::nullopt, "", std::nullopt, false, std::nullopt});
  store.lifetime_emails_sent = 7;
  store.email_activity_log = {0, 1, 18446744073709551615u};
  store.lifetime_snippets_expanded = 2;
  return store;
}

TEST(StatsStoreStream, WritesTheStoredFormAndReadsItBackDirectly) {
  for (const StatsStore& store : {StatsStore{}, varied_store()}) {
    const std::string text = write_stats_store_json(store);
    const std::optional<StatsStore> direct = read_stats_store_json_directly(text);
    ASSERT_TRUE(direct);
    // The result is compared with the document reader's and not with the input store, since the
    // ill-formed text of varied_store() is changed by the first write and would never compare
    // equal.
    EXPECT_EQ(*direct, deserialize_stats_store_document(text).value());
    EXPECT_EQ(write_stats_store_json(*direct), text);
  }
  // The ill-formed text was written as U+FFFD, so what reads back is the repaired text.
  EXPECT_EQ(read_stats_store_json_directly(write_stats_store_json(varied_store()))->sessions[2].text,
            "\xEF\xBF\xBD ill-formed");
}

// What the direct reader takes must read the same through the document; what it declines is left to
// the document reader, whatever that decides.
TEST(StatsStoreStream, NeverAcceptsWhatTheDocumentReaderWouldReadOtherwise) {
  // These are the four keys a session cannot omit, without the braces, so that a case can append
  // further keys or close the object at once.
  const std::string session = R"("ts_unix": 5, "words": 1, "duration_ms": 0, "chars": 1)";
  struct Case {
    std::string text;
    bool direct;  // whether the direct reader takes it
  };
  // The numeric cases sit just past a limit: 4294967296 is 2^32, one more than words can hold, and
  // 18446744073709551616 is 2^64. The case with a trailing NUL keeps its s suffix so that the NUL
  // counts as content after the closing brace.
  const Case cases[] = {
      {"{}", true},
      {" \t\r\n{ \"sessions\" : [ { " + session + " } ] }\n", true},
      {R"({"sessions": [{)" + session + R"(, "text": "a\u00e9\u0000\/b", "app": null, "tag": null,
          "transform": null, "clip": true, "cloud_instruction": null}]})",
       true},
      {R"({"sessions": [{)" + session + R"(, "transform": {"text": "t", "kind": "bullets"}}]})", true},
      {R"({"email_activity_log": [0, 18446744073709551615], "lifetime_emails_sent": 0})", true},
      // Declined, and refused by the document reader too.
      {"", false},
      {"\xEF\xBB\xBF{}", false},
      {"{}\0"s, false},
      {"{} {}", false},
      {"[]", false},
      {R"({"sessions": [{)" + session + R"(}], "sessions": []})", false},
      {R"({"sessions": [{"ts_unix": 5, "words": 1, "duration_ms": 0}]})", false},
      {R"({"sessions": [{"ts_unix": 05, "words": 1, "duration_ms": 0, "chars": 1}]})", false},
      {R"({"sessions": [{"ts_unix": 5, "words": 4294967296, "duration_ms": 0, "chars": 1}]})", false},
      {R"({"lifetime_emails_sent": 18446744073709551616})", false},
      {R"({"lifetime_emails_sent": -0})", false},
      {R"({"lifetime_emails_sent": 1.0})", false},
      {R"({"lifetime_emails_sent": 1e2})", false},
      {R"({"lifetime_emails_sent": null})", false},
      {R"({"lifetime_emails_sent": true})", false},
      {R"({"snippet_activity_log": [1,]})", false},
      {R"({"snippet_activity_log": [1 2]})", false},
      {R"({"sessions": [{)" + session + R"(, "text": "raw	tab"}]})", false},
      {R"({"sessions": [{)" + session + R"(, "text": "\x"}]})", false},
      {R"({"sessions": [{)" + session + R"(, "text": "\ud800"}]})", false},
      {R"({"sessions": [{)" + session + R"(, "text": "\u12"}]})", false},
      {R"({"sessions": [{)" + session + ", \"text\": \"\xC3(\"}]}", false},
      {R"({"sessions": [{)" + session + R"(, "text": "unterminated)", false},
      {R"({"sessions": [{)" + session + R"(, "transform": {"kind": "Bullets", "text": "t"}}]})", false},
      {R"({"sessions": [{)" + session + R"(, "transform": {"kind": "bullets"}}]})", false},
      {R"({"sessions": [{)" + session + R"(, "clip": null}]})", false},
      {R"({"sessions": [{)" + session + R"(, "app": nul}]})", false},
      // Declined, but the document reader takes them.
      {R"({"version": 2})", false},
      {R"({"sessions": [{)" + session + R"(, "mood": {"a": [1, 2]}}]})", false},
      {R"({"sessions": [{)" + session + R"(, "text": "\ud83d\ude00"}]})", false},
      {R"({"sessions": [{)" + session + R"(, "text": "\uD83D\uDE00"}]})", false},
  };
  for (const Case& c : cases) {
    // PrintToString escapes control characters, so a failing case stays readable in the log.
    SCOPED_TRACE(::testing::PrintToString(c.text));
    const std::optional<StatsStore> direct = read_stats_store_json_directly(c.text);
    EXPECT_EQ(direct.has_value(), c.direct);
    const auto document = deserialize_stats_store_document(c.text);
    // A declined input passes without a look at the document result, which may be either a store
    // or a refusal.
    if (direct) {
      ASSERT_TRUE(document);
      EXPECT_EQ(*direct, *document);
    }
    // This holds for declined inputs too: deserialize_stats_store must accept exactly the cases in
    // the table that the document reader accepts, whichever route it takes.
    EXPECT_EQ(deserialize_stats_store(c.text).has_value(), document.has_value());
  }
}

}  // namespace
}  // namespace nuvra
