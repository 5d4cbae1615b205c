/*
 * Records dictations, clips, transforms, drafts and snippet expansions and checks what reaches
 * memory and the encrypted statistics file. A test normally fills a StoreHandle from the file,
 * records under a fake clock, then compares the handle's copy with a fresh open of the same file.
 * The handle finds its folder through a function that reads one shared variable, so a test can
 * break and repair saving while the handle lives. The store's lock and notices are kept by store
 * name, outside the handle, so passes that reuse the name must reset them.
 */
#include "app/records/session_records.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/crypto/bytes.h"
#include "core/storage/encrypted_store_file.h"
#include "core/stores/store_status.h"
#include "core/tests/stores/store_file_test.h"
#include "core/tests/stores/store_notices.h"
#include "platform/fake/fake_clock.h"

namespace nuvra {
namespace {

using test::FakeClock;
using test::notices_of;
using test::read_bytes;
using test::write_bytes;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// The folder the statistics handle saves to, set by each test.
std::filesystem::path session_records_data_folder;
std::filesystem::path current_session_records_data_folder() { return session_records_data_folder; }

constexpr std::uint64_t session_records_now = 1'700'000'000;

class SessionRecordsTest : public test::StoreFileTest {
 protected:
  SessionRecordsTest() : StoreFileTest("stats", "stats.json") {}

  void SetUp() override {
    StoreFileTest::SetUp();
    // The variable outlives a test, so it is set again each time; otherwise a handle would save
    // into the folder of the test before.
    session_records_data_folder = folder.path();
  }

  // The handle as start-up leaves it: filled with what the file opened as.
  void open_handle() { stats.fill(open_stats_store(path)); }
  // Returns a copy, so comparisons run after read has let go of the store. Call it only after
  // open_handle, since value() needs a result.
  StatsStore in_memory() {
    return stats.read([](const StatsStore& store) { return store; }).value();
  }
  // Opens the file anew on each call, so it shows what was really saved and not what the handle
  // remembers.
  StatsStore on_disk() const { return open_stats_store(path); }

  StoreHandle<StatsStore> stats{stats_store, current_session_records_data_folder};
  FakeClock clock{FakeClock::SleepMode::Advance, 0, session_records_now};
};

TEST_F(SessionRecordsTest, ADictationIsRecordedWithItsCountsAndSaved) {
  open_handle();
  record_dictation_session(stats, clock, "Hello,   world", 2.5f, "Notepad", std::nullopt, std::nullopt);
  clock.advance_ms(1'000);
  record_dictation_session(stats, clock, "naïve café", 1.0f, std::nullopt, "  Work!! ", std::nullopt);

  // The run of three spaces separates words once but counts in full as characters: 6 + 3 + 5 = 14.
  // Characters are not bytes: "naïve café" is 10 characters in 12 bytes of UTF-8. The tag loses
  // its outer spaces and its punctuation.
  const std::vector<SessionRecord> expected = {
      {session_records_now, 2, 2'500, 14, "Hello,   world", "Notepad", std::nullopt, std::nullopt, false,
       std::nullopt},
      {session_records_now + 1, 2, 1'000, 10, "naïve café", std::nullopt, "Work", std::nullopt, false,
       std::nullopt},
  };
  EXPECT_EQ(on_disk().sessions, expected);
  EXPECT_EQ(in_memory().sessions, expected);
}

TEST_F(SessionRecordsTest, ABlankDictationRecordsNothingAndWritesNothing) {
  open_handle();
  // The last text mixes in a no-break space and an ideographic space, which count as blank too.
  // App, tag and transform are given, so none of them can make a session on its own.
  for (const char* blank : {"", "   ", "\t\n\u00a0\u3000"}) {
    record_dictation_session(stats, clock, blank, 3.0f, "Notepad", "Work", TransformOutput{});
  }
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_THAT(in_memory().sessions, IsEmpty());
}

TEST_F(SessionRecordsTest, TheSpeakingTimeIsHeldToThirtyTwoBitMilliseconds) {
  open_handle();
  // A negative or NaN duration becomes 0. 5'000'000 s would be 5'000'000'000 ms, above the 32-bit
  // limit, so it is held at 4'294'967'295. The bounds must come before the conversion, because
  // converting an out-of-range float to an integer is undefined.
  const float durations[] = {2.5f, -1.0f, std::numeric_limits<float>::quiet_NaN(), 5'000'000.0f};
  for (const float duration : durations) {
    record_dictation_session(stats, clock, "words", duration, std::nullopt, std::nullopt, std::nullopt);
  }
  std::vector<std::uint32_t> stored;
  for (const SessionRecord& session : on_disk().sessions) stored.push_back(session.duration_ms);
  EXPECT_THAT(stored, ElementsAre(2'500u, 0u, 0u, 4'294'967'295u));
}

TEST_F(SessionRecordsTest, TagsTakeTheFirstStoredSpellingAndPunctuationOnlyGivesAnEmptyTag) {
  open_handle();
  record_dictation_session(stats, clock, "first", 1.0f, std::nullopt, "Work", std::nullopt);
  record_dictation_session(stats, clock, "second", 1.0f, std::nullopt, "works!", std::nullopt);
  record_dictation_session(stats, clock, "third", 1.0f, std::nullopt, "...", std::nullopt);
  record_clip_session(stats, clock, "clipped", "...", std::nullopt);
  record_clip_session(stats, clock, "clipped", "WORK", std::nullopt);

  std::vector<std::optional<std::string>> tags;
  for (const SessionRecord& session : on_disk().sessions) tags.push_back(session.tag);
  // "works!" and "WORK" both match the stored "Work" and take its spelling, whether they come from
  // a dictation or a clip. "..." has nothing left after its punctuation goes, and is stored as an
  // empty tag, which is not the same as no tag.
  EXPECT_THAT(tags, ElementsAre("Work", "Work", "", "", "Work"));
}

TEST_F(SessionRecordsTest, ATransformGoesOntoTheDictationJustRecorded) {
  open_handle();
  // An older session of the same second and the same text, which must keep its own transform.
  record_dictation_session(stats, clock, "dear team", 1.0f, std::nullopt, std::nullopt, std::nullopt);
  record_dictation_session(stats, clock, "dear team", 2.0f, "Mail", std::nullopt,
                           TransformOutput{TransformKind::Email, "Dear team,"});

  const StatsStore stored = on_disk();
  ASSERT_EQ(stored.sessions.size(), 2u);
  EXPECT_EQ(stored.sessions[0].transform, std::nullopt);
  // The counts describe the dictated text, 9 characters, and not the transform's output, which has
  // 10.
  EXPECT_EQ(stored.sessions[1],
            (SessionRecord{session_records_now, 2, 2'000, 9, "dear team", "Mail", std::nullopt,
                           TransformOutput{TransformKind::Email, "Dear team,"}, false, std::nullopt}));
}

TEST_F(SessionRecordsTest, ClipsAndTransformsAreSavedAsClipsCountedFromTheirInput) {
  open_handle();
  // The tag comes before the app here, the reverse of record_dictation_session. Both are optional
  // strings, so the compiler does not notice a swap.
  record_clip_session(stats, clock, "the clipped words", "Idea", "Chrome");
  record_transform_session(stats, clock, "make this shorter please", {TransformKind::Shorten, "shorter"},
                           "Word");

  const StatsStore stored = on_disk();
  // Neither kind has a speaking time, so the duration is 0. The transform is counted from its
  // input, 4 words and 24 characters, not from the one word it produced.
  EXPECT_EQ(stored.sessions,
            (std::vector<SessionRecord>{
                {session_records_now, 3, 0, 17, "the clipped words", "Chrome", "Idea", std::nullopt, true,
                 std::nullopt},
                {session_records_now, 4, 0, 24, "make this shorter please", "Word", std::nullopt,
                 TransformOutput{TransformKind::Shorten, "shorter"}, true, std::nullopt}}));
}

TEST_F(SessionRecordsTest, DraftsAndExpansionsAreCountedAndLoggedAtNow) {
  open_handle();
  record_email_drafted(stats, clock);
  record_email_drafted(stats, clock);
  record_whatsapp_drafted(stats, clock);
  // A clock at 0 is still a time: the expansion is counted and logged as 0, not dropped.
  clock.set_unix_seconds(0);
  record_snippet_expanded(stats, clock);

  const StatsStore stored = on_disk();
  EXPECT_EQ(stored.lifetime_emails_drafted, 2u);
  // Two drafts in the same second give two equal entries; the log does not merge them.
  EXPECT_THAT(stored.email_activity_log, ElementsAre(session_records_now, session_records_now));
  EXPECT_EQ(stored.lifetime_whatsapp_drafted, 1u);
  EXPECT_THAT(stored.whatsapp_activity_log, ElementsAre(session_records_now));
  EXPECT_EQ(stored.lifetime_snippets_expanded, 1u);
  EXPECT_THAT(stored.snippet_activity_log, ElementsAre(0u));
  EXPECT_EQ(stored, in_memory());
}

TEST_F(SessionRecordsTest, AnUnfilledHandleRecordsNothing) {
  record_dictation_session(stats, clock, "hello", 1.0f, std::nullopt, "Work", std::nullopt);
  record_clip_session(stats, clock, "hello", std::nullopt, std::nullopt);
  record_transform_session(stats, clock, "hello", {TransformKind::Bullets, "- hello"}, std::nullopt);
  record_email_drafted(stats, clock);
  record_whatsapp_drafted(stats, clock);
  record_snippet_expanded(stats, clock);

  EXPECT_FALSE(std::filesystem::exists(path));
  // Recording does not fill the handle by itself. The recording calls return no error, so the
  // missing file and this state are the evidence; persist_stats_store is the call that names the
  // reason.
  EXPECT_FALSE(stats.is_initialized());
  EXPECT_EQ(persist_stats_store(stats), std::unexpected(std::string("stats store is not initialized")));
  EXPECT_THAT(notices_of("stats"), IsEmpty());
}

TEST_F(SessionRecordsTest, AFailedSaveKeepsTheSessionAndPersistWritesItLater) {
  open_handle();
  // A plain file stands where the data folder should be. Nothing can be created below it, whatever
  // rights the tests run with.
  write_bytes(folder / "in-the-way", "");
  session_records_data_folder = folder / "in-the-way";

  record_dictation_session(stats, clock, "kept in memory", 1.0f, std::nullopt, std::nullopt, std::nullopt);

  EXPECT_EQ(in_memory().sessions.size(), 1u);
  EXPECT_THAT(notices_of("stats"), ElementsAre(StartsWith("write failed: ")));
  const auto refused = persist_stats_store(stats);
  // The error may be read only from a failed result, so this must stop the test first.
  ASSERT_FALSE(refused);
  EXPECT_FALSE(refused.error().empty());

  session_records_data_folder = folder.path();
  // The retry writes the session left in memory, and its success also clears the failure notice.
  ASSERT_TRUE(persist_stats_store(stats));
  EXPECT_EQ(on_disk().sessions.at(0).text, "kept in memory");
  EXPECT_THAT(notices_of("stats"), IsEmpty());
}

// A file that opens with the data key but holds no statistics the program can read is the user's
// data all the same: it is locked and never replaced, until the user resets the store.
TEST_F(SessionRecordsTest, AStatsFileThatDecryptsButDoesNotParseIsLockedNeverEmptied) {
  // The first text is cut-off JSON. The second is well-formed but must be refused as well, so
  // reading checks more than syntax.
  const std::string unreadable[] = {
      "{\"sessions\": [",
      R"({"sessions": [{"ts_unix": 1, "duration_ms": 0, "chars": 5, "text": "hello"}], "lifetime_emails_drafted": 3})",
  };
  for (const std::string& content : unreadable) {
    SCOPED_TRACE(content);
    unlock_store("stats");
    clear_store_notices("stats");
    ASSERT_TRUE(save_store_encrypted(path, "stats", as_byte_view(content)));
    // Kept as raw bytes because the store cannot be read back through open_stats_store.
    const std::string sealed = read_bytes(path);

    // A new handle for each pass, or the session recorded in the pass before would spoil the count
    // of 1 below.
    StoreHandle<StatsStore> handle(stats_store, current_session_records_data_folder);
    handle.fill(open_stats_store(path));
    EXPECT_TRUE(is_store_locked("stats"));
    EXPECT_THAT(notices_of("stats"), ElementsAre(StartsWith("could not parse stored data: ")));

    record_dictation_session(handle, clock, "said after opening", 1.0f, std::nullopt, std::nullopt,
                             std::nullopt);
    record_email_drafted(handle, clock);
    // The handle is filled even though parsing failed, so recording goes on in memory while the
    // file stays locked.
    EXPECT_EQ(handle.read([](const StatsStore& store) { return store.sessions.size(); }), 1u);
    EXPECT_EQ(persist_stats_store(handle),
              std::unexpected(std::string("stats is locked pending storage-key resolution")));
    EXPECT_EQ(read_bytes(path), sealed);
  }
}

}  // namespace
}  // namespace nuvra
