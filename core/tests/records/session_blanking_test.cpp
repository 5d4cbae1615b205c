/*
 * Checks how recorded sessions lose their words while their numbers stay, for a single session and
 * for a store pruned by a retention period. blank_session clears one record in place;
 * prune_sessions_by_retention compares each session's time with the given clock and period, blanks
 * the older ones and returns how many it blanked. The sessions stay in the store, in their order.
 */
#include "core/records/session_blanking.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/stores/store_arithmetic.h"

namespace nuvra {
namespace {

constexpr std::uint64_t blanking_now = 1'700'000'000;
constexpr std::uint64_t blanking_thirty_days = 2'592'000;

// Fills every field that blanking clears, so the test cannot pass on fields that were empty from
// the start.
SessionRecord blanking_session(std::uint64_t ts_unix, std::string text) {
  return {ts_unix,
          3,
          1'200,
          11,
          std::move(text),
          "Notepad",
          "Work",
          TransformOutput{TransformKind::Shorten, "short"},
          true,
          "summarise"};
}

std::vector<std::string> blanking_texts_of(const StatsStore& store) {
  std::vector<std::string> texts;
  for (const SessionRecord& session : store.sessions) texts.push_back(session.text);
  return texts;
}

TEST(SessionBlanking, BlankingDropsTheWordsAndKeepsTheNumbers) {
  SessionRecord session = blanking_session(blanking_now, "hello there you");
  blank_session(session);
  // The text becomes an empty string, while the two strings after it and the transform output
  // become nullopt. The final flag and string are kept.
  const SessionRecord expected{blanking_now, 3,    1'200,      11, "", std::nullopt, std::nullopt,
                               std::nullopt, true, "summarise"};
  EXPECT_EQ(session, expected);
}

TEST(SessionBlanking, RetentionBlanksOnlySessionsOlderThanThePeriod) {
  struct Case {
    const char* name;
    std::uint64_t now;
    // nullopt means no limit: nothing is blanked even with the clock at the largest value.
    std::optional<std::uint64_t> retention;
    std::vector<std::string> texts;
    std::size_t blanked;
  };
  // "exact" is thirty days old at blanking_now, "older" a second more, "future" lies ahead of it.
  const Case cases[] = {
      {"thirty days", blanking_now, blanking_thirty_days, {"exact", "", "future", "new"}, 1},
      {"a second later", blanking_now + 1, blanking_thirty_days, {"", "", "future", "new"}, 2},
      {"indefinite", largest_u64, std::nullopt, {"exact", "older", "future", "new"}, 0},
      {"a clock before 1970", 0, 0, {"exact", "older", "future", "new"}, 0},
      {"a zero period keeps only the present and future", blanking_now, 0, {"", "", "future", "new"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StatsStore store;
    // With the clock at 1'700'000'000 and thirty days of 2'592'000 seconds, the boundary is
    // 1'697'408'000. "exact" sits on it and stays, "older" is at 1'697'407'999 and is blanked. One
    // second later the boundary passes "exact" too. "future" has a negative age, which unsigned
    // subtraction would turn into a huge one, yet it must be kept.
    store.sessions = {blanking_session(blanking_now - blanking_thirty_days, "exact"),
                      blanking_session(blanking_now - blanking_thirty_days - 1, "older"),
                      blanking_session(largest_u64, "future"), blanking_session(blanking_now, "new")};
    EXPECT_EQ(prune_sessions_by_retention(store, c.now, c.retention), c.blanked);
    EXPECT_EQ(blanking_texts_of(store), c.texts);
    EXPECT_EQ(store.sessions.size(), 4u) << "sessions are never removed";
  }
}

}  // namespace
}  // namespace nuvra
