/*
 * Covers the stored statistics from single values up to the file on disk. Tags are folded to a
 * comparison key, and that key decides which stored spelling a new or loaded session gets. Further
 * tests pin the JSON text and the inputs it refuses, the word, character and duration counts, and
 * the functions that append sessions and activity times. The file tests save, open and reset a
 * store, where a reset is accepted only while the store is locked.
 */
#include "core/records/stats_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/session_tag_folding.h"
#include "core/stores/store_status.h"
#include "core/tests/stores/store_file_test.h"
#include "core/tests/stores/store_round_trip.h"
#include "core/tests/support/temporary_folder.h"

namespace nuvra {
namespace {

using test::write_bytes;
using ::testing::ElementsAre;

// The counts agree with the fixed text: "hello world" has 2 words and 11 characters. Only the time
// and the tag vary, so tests that use it can tell sessions apart by those two.
SessionRecord dictation(std::uint64_t ts, std::optional<std::string> tag = std::nullopt) {
  return {ts, 2, 1500, 11, "hello world", "Notepad", std::move(tag), std::nullopt, false, std::nullopt};
}

// Absent tags stay in the list as nullopt, so positions match the sessions and an absent tag is
// not mistaken for an empty one.
std::vector<std::optional<std::string>> tags_of(const StatsStore& store) {
  std::vector<std::optional<std::string>> tags;
  for (const SessionRecord& session : store.sessions) tags.push_back(session.tag);
  return tags;
}

// White space goes first, then punctuation, then case, then one s: " works. " becomes "works.",
// "works" and "work". White space is not trimmed a second time, so ". spaced ." keeps its inner
// blanks. Only a single s is dropped, which makes "BUSS" "bus", and the leading ¿ is not among the
// trimmed punctuation.
TEST(FoldSessionTag, TrimsPunctuationLowerCasesAndDropsOneFinalS) {
  struct Case {
    const char* tag;
    const char* folded;
  };
  const Case cases[] = {
      {"Work", "work"},
      {" works. ", "work"},
      {"¿Ideas?", "¿idea"},
      {"!!,Tasks;:", "task"},
      {"class", "clas"},
      {"ÉCOLES", "école"},
      {"s", ""},
      {"?!", ""},
      {"", ""},
      {"a . b", "a . b"},
      {"\u00a0News\n", "new"},
      {". spaced .", " spaced "},
      {"BUSS", "bus"},
  };
  for (const Case& c : cases) EXPECT_EQ(fold_session_tag(c.tag), c.folded) << c.tag;
}

// The first tag of each folded form is the one kept, so the order of the sessions matters. The
// last tag, "s", folds to the empty string and therefore takes the form of the empty tag stored
// before it. A session without a tag stays without one.
TEST(UnifySessionTags, GivesEveryTagTheFormOfTheFirstOneThatFoldsAlike) {
  StatsStore store;
  for (const char* tag : {"Work", "work.", "Idea", "WORKS", "", " idea ", "Ideas!", "s"}) {
    store.sessions.push_back(dictation(1, tag));
  }
  store.sessions.push_back(dictation(2));

  unify_session_tags(store);

  EXPECT_THAT(tags_of(store),
              ElementsAre("Work", "Work", "Idea", "Work", "", "Idea", "Idea", "", std::nullopt));
}

TEST(StatsStoreJson, WritesEveryKeyInOrderAndReadsBack) {
  // The values follow the member order of StatsStore. The counters run from 1 to 5 and the logs
  // differ, so two fields swapped in the writer would change the text below.
  StatsStore store{{dictation(1700000000, "work"),
                    {1700000100, 3, 0, 20, "the selected text", std::nullopt, std::nullopt,
                     TransformOutput{TransformKind::EmailReply, "Dear Ana,"}, true, std::nullopt}},
                   1,
                   2,
                   {10},
                   3,
                   4,
                   {},
                   5,
                   {30, 40}};
  store.sessions[0].cloud_instruction = "translate";
  const std::string text = serialize_stats_store(store).value();
  // The whole text is compared, which fixes the key order, the two-space indent, the null written
  // for an absent value and the [] for an empty log.
  EXPECT_EQ(text, R"({
  "sessions": [
    {
      "ts_unix": 1700000000,
      "words": 2,
      "duration_ms": 1500,
      "chars": 11,
      "text": "hello world",
      "app": "Notepad",
      "tag": "work",
      "transform": null,
      "clip": false,
      "cloud_instruction": "translate"
    },
    {
      "ts_unix": 1700000100,
      "words": 3,
      "duration_ms": 0,
      "chars": 20,
      "text": "the selected text",
      "app": null,
      "tag": null,
      "transform": {
        "kind": "email_reply",
        "text": "Dear Ana,"
      },
      "clip": true,
      "cloud_instruction": null
    }
  ],
  "lifetime_emails_drafted": 1,
  "lifetime_emails_sent": 2,
  "email_activity_log": [
    10
  ],
  "lifetime_whatsapp_drafted": 3,
  "lifetime_whatsapp_sent": 4,
  "whatsapp_activity_log": [],
  "lifetime_snippets_expanded": 5,
  "snippet_activity_log": [
    30,
    40
  ]
})");
  EXPECT_EQ(deserialize_stats_store(text).value(), store);
  EXPECT_EQ(serialize_stats_store(StatsStore{}).value(), R"({
  "sessions": [],
  "lifetime_emails_drafted": 0,
  "lifetime_emails_sent": 0,
  "email_activity_log": [],
  "lifetime_whatsapp_drafted": 0,
  "lifetime_whatsapp_sent": 0,
  "whatsapp_activity_log": [],
  "lifetime_snippets_expanded": 0,
  "snippet_activity_log": []
})");
}

// Optional keys may be missing and then take their defaults. Key names are case-sensitive, so
// "Text" and "Sessions" are unknown keys that are skipped; "Sessions" does not count as a second
// "sessions" either.
TEST(StatsStoreJson, ReadsDefaultsAndRefusesBadValues) {
  EXPECT_EQ(deserialize_stats_store(" {}\n").value(), StatsStore{});
  const StatsStore minimal =
      deserialize_stats_store(
          R"({"sessions": [{"ts_unix": 5, "words": 4294967295, "duration_ms": 0, "chars": 1, "app": null,
                            "Text": "other case", "transform": null}], "Sessions": 1})")
          .value();
  EXPECT_EQ(minimal.sessions,
            (std::vector<SessionRecord>{
                {5, 4294967295u, 0, 1, "", std::nullopt, std::nullopt, std::nullopt, false, std::nullopt}}));
  // Defaults are written out in full, so a key that was missing on reading is present after the
  // next save.
  const std::string written = serialize_stats_store(minimal).value();
  for (const char* key : {R"("text": "")", R"("app": null)", R"("tag": null)", R"("transform": null)",
                          R"("clip": false)", R"("cloud_instruction": null)"}) {
    EXPECT_NE(written.find(key), std::string::npos) << key;
  }
  // Unknown keys are not kept: what "Text" held is gone once the store is written again.
  EXPECT_EQ(written.find("other case"), std::string::npos);

  // "chars" is left out on purpose. The first refused case closes the object here and so lacks a
  // required key; the others that use this fragment add it.
  const std::string counts = R"("ts_unix": 5, "words": 1, "duration_ms": 0)";
  // Null is accepted for app, tag, transform and cloud_instruction, but not for text, clip, a
  // counter, a log entry or the session list. One bad value refuses the whole input; no partly
  // filled store comes back.
  const std::string refused[] = {
      R"({"sessions": [{)" + counts + R"(}]})",
      R"({"sessions": [{)" + counts + R"(, "chars": 1, "text": null}]})",
      R"({"sessions": [{)" + counts + R"(, "chars": 1, "clip": null}]})",
      R"({"sessions": [{"ts_unix": 5, "words": 4294967296, "duration_ms": 0, "chars": 1}]})",
      R"({"sessions": [{"ts_unix": 5, "words": 1, "duration_ms": 1.5, "chars": 1}]})",
      R"({"sessions": [{"ts_unix": -5, "words": 1, "duration_ms": 0, "chars": 1}]})",
      R"({"sessions": [{)" + counts + R"(, "chars": 1, "transform": {"kind": "BULLETS", "text": "x"}}]})",
      R"({"sessions": [{)" + counts + R"(, "chars": 1, "transform": {"kind": "bullets"}}]})",
      R"({"sessions": [{)" + counts + R"(, "chars": 1, "transform": {"kind": "bullets", "text": null}}]})",
      R"({"lifetime_emails_sent": null})",
      R"({"snippet_activity_log": [1, null]})",
      R"({"sessions": [], "sessions": []})",
      R"({"sessions": null})",
      "\xEF\xBB\xBF{}",
  };
  for (const std::string& text : refused) EXPECT_FALSE(deserialize_stats_store(text)) << text;
}

// Unlike folding, cleaning keeps the case and a final s, since its result is a tag to store. The
// same single pass applies: "?! Ideas ,;" loses its punctuation but keeps the blanks that were
// inside it.
TEST(CleanSessionTag, TrimsWhiteSpaceThenPunctuationFromBothEnds) {
  struct Case {
    const char* tag;
    const char* cleaned;
  };
  const Case cases[] = {
      {"  Work!! ", "Work"}, {"Projects.", "Projects"},     {"...", ""}, {"", ""}, {"?! Ideas ,;", " Ideas "},
      {"a.b", "a.b"},        {"\u3000¿Qué?\u00a0", "¿Qué"},
  };
  for (const Case& c : cases) EXPECT_EQ(clean_session_tag(c.tag), c.cleaned) << c.tag;
}

// Characters are Unicode scalar values, not bytes: "😀 ok" takes seven bytes and counts 4. White
// space includes characters such as U+00A0 and U+3000, and leading or trailing runs add no word.
// In "\xff\xfe" each ill-formed byte counts as one character, and together they form one word.
TEST(SessionCounts, CountWordsAtWhiteSpaceRunsAndCharactersAsScalarValues) {
  struct Case {
    std::string_view text;
    std::uint32_t words;
    std::uint32_t chars;
  };
  const Case cases[] = {
      {"Hello,   world", 2, 14},
      {"naïve café", 2, 10},
      {"", 0, 0},
      {" \t\r\n ", 0, 5},
      {"\u00a0uno\u2003dos\u3000tres\u2028", 3, 14},
      {"😀 ok", 2, 4},
      {"\xff\xfe", 1, 2},
      {"one-word", 1, 8},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(count_words(c.text), c.words) << c.text;
    EXPECT_EQ(count_characters(c.text), c.chars) << c.text;
  }
}

// The fraction of a millisecond is cut off, so 0.0019 seconds gives 1.9 and then 1. NaN and
// negative input give 0, and products from 2^32 upward give the largest 32-bit value. These bounds
// have to be applied before the conversion, because casting an out-of-range float to an integer is
// undefined in C++.
TEST(SessionDurationMs, TruncatesAFloatProductAndHoldsItToThirtyTwoBits) {
  struct Case {
    float seconds;
    std::uint32_t duration_ms;
  };
  const Case cases[] = {
      {2.5f, 2'500},
      {0.0f, 0},
      {-0.0f, 0},
      {-3.0f, 0},
      {std::numeric_limits<float>::quiet_NaN(), 0},
      {-std::numeric_limits<float>::infinity(), 0},
      {0.0019f, 1},
      {1e-9f, 0},
      // The product rounds to 4,294,967,040, the largest float below 2^32, which still fits.
      {4'294'967.0f, 4'294'967'040u},
      // The product rounds to 2^32.
      {4'294'967.5f, 4'294'967'295u},
      {5'000'000.0f, 4'294'967'295u},
      {std::numeric_limits<float>::infinity(), 4'294'967'295u},
      {std::numeric_limits<float>::max(), 4'294'967'295u},
  };
  for (const Case& c : cases) EXPECT_EQ(session_duration_ms(c.seconds), c.duration_ms) << c.seconds;
}

// Times rise from 100 in the order given, so the first tag in the list belongs to the oldest
// session.
StatsStore sessions_tagged(std::initializer_list<std::optional<std::string>> tags) {
  StatsStore store;
  std::uint64_t ts = 100;
  for (const auto& tag : tags) store.sessions.push_back(dictation(ts++, tag));
  return store;
}

// Both sides are compared by folded form, and the first match is returned exactly as stored, even
// untrimmed like " work. ". Without a match the new tag is only cleaned, so "  Work!! " becomes
// "Work". The sigma case needs capital Σ and the word-final ς to fold alike, although the plain
// small form of Σ is σ.
TEST(CanonicalizeHistoryTag, TheFirstStoredSpellingOfAFoldedFormWins) {
  struct Case {
    const char* name;
    StatsStore store;
    const char* tag;
    const char* stored;
  };
  const Case cases[] = {
      {"a stored spelling", sessions_tagged({"Work"}), "works!", "Work"},
      {"the oldest of two", sessions_tagged({std::nullopt, "WORK", "Work"}), "work", "WORK"},
      {"another folded form", sessions_tagged({"Work", "Idea"}), " ideas. ", "Idea"},
      {"kept as stored, untrimmed", sessions_tagged({" work. "}), "Work", " work. "},
      {"no tagged session", sessions_tagged({std::nullopt}), "  Work!! ", "Work"},
      {"no match", sessions_tagged({"Work", "Home"}), "¿Ideas?", "¿Ideas"},
      {"punctuation only", sessions_tagged({"Work"}), "...", ""},
      {"a stored empty tag folds like 's'", sessions_tagged({"Work", ""}), "s", ""},
      {"final sigma", sessions_tagged({"ΟΔΟΣ"}), "\u03bf\u03b4\u03bf\u03c2", "ΟΔΟΣ"},
  };
  for (const Case& c : cases) EXPECT_EQ(canonicalize_history_tag(c.store, c.tag), c.stored) << c.name;
}

TEST(StatsStoreSessions, NewDictationClipAndTransformSessions) {
  StatsStore store = sessions_tagged({"Work"});

  // The returned reference points into store.sessions. It is compared at once, because the next
  // session added may move the vector's storage and leave it dangling.
  SessionRecord& dictated =
      new_session_record(store, 2, 2'500, 14, 200, "Hello,   world", "Notepad", "works!");
  EXPECT_EQ(&dictated, &store.sessions.back());
  // A tag of punctuation only becomes an empty tag, while nullopt in the next call stays absent.
  // The expectations below keep the two apart.
  new_session_record(store, 1, 0, 3, 201, "one", std::nullopt, "...");
  new_session_record(store, 1, 0, 3, 202, "two", std::nullopt, std::nullopt);
  // A clip is passed no counts: its 2 words and 10 characters are derived from the text, and its
  // duration is 0. The tag " WORK " takes the stored spelling "Work".
  push_clip_session(store, "naïve café", " WORK ", 203, "Word");
  push_clip_session(store, "clip", std::nullopt, 204, std::nullopt);
  // The counts come from the input text, 4 words and 19 characters, and not from the output
  // "short". The session is also marked as a clip and carries no tag.
  push_transform_session(store, "the long input text", {TransformKind::Shorten, "short"}, 205, "Mail");

  EXPECT_EQ(store.sessions.size(), 7u);
  EXPECT_EQ(store.sessions[1], (SessionRecord{200, 2, 2'500, 14, "Hello,   world", "Notepad", "Work",
                                              std::nullopt, false, std::nullopt}));
  EXPECT_EQ(store.sessions[2].tag, "");
  EXPECT_EQ(store.sessions[3].tag, std::nullopt);
  EXPECT_EQ(store.sessions[4],
            (SessionRecord{203, 2, 0, 10, "naïve café", "Word", "Work", std::nullopt, true, std::nullopt}));
  EXPECT_EQ(store.sessions[5].tag, std::nullopt);
  EXPECT_EQ(store.sessions[6],
            (SessionRecord{205, 4, 0, 19, "the long input text", "Mail", std::nullopt,
                           TransformOutput{TransformKind::Shorten, "short"}, true, std::nullopt}));
}

// With no stored tag to match, "..." is cleaned down to nothing, and the result is stored as an
// empty tag instead of being turned into an absent one.
TEST(StatsStoreSessions, AClipTaggedWithPunctuationOnlyGetsAnEmptyTag) {
  StatsStore store;
  push_clip_session(store, "text", "...", 1, std::nullopt);
  EXPECT_EQ(store.sessions.at(0).tag, "");
}

// Equal times are logged twice, and time 0 is logged like any other, so neither duplicates nor
// zero are filtered out. Drafting leaves the emails-sent counter alone.
TEST(StatsStoreActivity, EachDraftOrExpansionCountsAndLogsItsTime) {
  StatsStore store;
  push_email_activity(store, 50);
  push_email_activity(store, 50);
  push_whatsapp_drafted(store, 0);
  push_snippet_activity(store, 60);
  EXPECT_EQ(store.lifetime_emails_drafted, 2u);
  EXPECT_THAT(store.email_activity_log, ElementsAre(50, 50));
  EXPECT_EQ(store.lifetime_whatsapp_drafted, 1u);
  EXPECT_THAT(store.whatsapp_activity_log, ElementsAre(0));
  EXPECT_EQ(store.lifetime_snippets_expanded, 1u);
  EXPECT_THAT(store.snippet_activity_log, ElementsAre(60));
  EXPECT_EQ(store.lifetime_emails_sent, 0u);

  // A counter read from a file may stand at the largest value; it stays there.
  store.lifetime_emails_drafted = std::numeric_limits<std::uint64_t>::max();
  store.lifetime_whatsapp_drafted = std::numeric_limits<std::uint64_t>::max();
  store.lifetime_snippets_expanded = std::numeric_limits<std::uint64_t>::max();
  push_email_activity(store, 70);
  push_whatsapp_drafted(store, 70);
  push_snippet_activity(store, 70);
  EXPECT_EQ(store.lifetime_emails_drafted, std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(store.lifetime_whatsapp_drafted, std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(store.lifetime_snippets_expanded, std::numeric_limits<std::uint64_t>::max());
  // The log still grows when its counter is full. The counter itself must not be incremented
  // there, since an unsigned value would wrap round to 0.
  EXPECT_THAT(store.email_activity_log, ElementsAre(50, 50, 70));
}

// The name "stats" given to the base is also the one the reset test passes to lock_store and
// is_store_locked.
class StatsStoreFile : public test::StoreFileTest {
 protected:
  StatsStoreFile() : StoreFileTest("stats", "stats.json") {}
};

// The tags are saved unlike and unified when the file is opened. Saving that result and opening it
// again shows that the unified tags and both sent counters survive a second pass.
TEST_F(StatsStoreFile, OpeningUnifiesTagsAndKeepsTheSentCounters) {
  StatsStore store{{dictation(1, "Work"), dictation(2, "works")}, 0, 12, {}, 0, 34, {}, 0, {}};
  ASSERT_TRUE(save_stats_store(store, path));
  ASSERT_TRUE(save_stats_store(open_stats_store(path), path));

  const StatsStore opened = open_stats_store(path);
  EXPECT_THAT(tags_of(opened), ElementsAre("Work", "Work"));
  EXPECT_EQ(opened.lifetime_emails_sent, 12u);
  EXPECT_EQ(opened.lifetime_whatsapp_sent, 34u);

  // The second session lacks "chars", so the file cannot be read as a store. Opening then gives an
  // empty store and does not rescue the valid first session.
  write_bytes(path, R"({"sessions": [{"ts_unix": 1, "words": 1, "duration_ms": 0, "chars": 1, "tag": "A"},
                                     {"ts_unix": 1, "words": 1, "duration_ms": 0}]})");
  EXPECT_EQ(open_stats_store(path), StatsStore{});
}

// The folder has static storage so that the lambda given to StoreHandle can read it without a
// capture. The test sets it before it builds the handle.
std::filesystem::path stats_data_folder;

TEST_F(StatsStoreFile, ResetWritesAnEmptyStoreToStatsJson) {
  stats_data_folder = folder.path();
  StoreHandle<StatsStore> handle(stats_store, [] { return stats_data_folder; });
  // These bytes are no readable store, so the empty store read at the end can only come from what
  // the reset wrote.
  write_bytes(path, "sealed with a lost key");
  handle.fill(StatsStore{});
  // A reset without a lock is refused with an error. The same call succeeds after lock_store, so
  // the lock is its precondition.
  EXPECT_EQ(reset_stats_store(handle).error(), "store is not locked");
  lock_store("stats");

  ASSERT_TRUE(reset_stats_store(handle));

  // The reset also lifts the lock. It is checked again after the file is opened, because reading
  // the new file must not lock the store once more.
  EXPECT_FALSE(is_store_locked("stats"));
  EXPECT_EQ(open_stats_store(path), StatsStore{});
  EXPECT_FALSE(is_store_locked("stats"));
}

// Each field differs from its default, so one that is forgotten on writing or reading comes back
// as the default and shows up as a difference. A new field needs a value here for the same reason.
TEST(StatsStoreRoundTrip, KeepsEveryField) {
  test::expect_store_round_trip(
      stats_store,
      StatsStore{.sessions = {SessionRecord{
                     .ts_unix = 1'700'000'000,
                     .words = 5,
                     .duration_ms = 2'500,
                     .chars = 27,
                     .text = "- one\n- two",
                     .app = "editor",
                     .tag = "work",
                     .transform = TransformOutput{.kind = TransformKind::TranslateEn, .text = "one two"},
                     .clip = true,
                     .cloud_instruction = "summarise"}},
                 .lifetime_emails_drafted = 1,
                 .lifetime_emails_sent = 2,
                 .email_activity_log = {1'700'000'001},
                 .lifetime_whatsapp_drafted = 3,
                 .lifetime_whatsapp_sent = 4,
                 .whatsapp_activity_log = {1'700'000'002},
                 .lifetime_snippets_expanded = 5,
                 .snippet_activity_log = {1'700'000'003}});
}

}  // namespace
}  // namespace nuvra
