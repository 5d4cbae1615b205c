/*
 * Checks the history views computed from the sessions of a StatsStore: newest-first lists, pages
 * with search and tag filter, and the tag list. It also checks the edits that act on one entry.
 * Sessions are stored oldest first, and an entry has no id of its own: callers name it by its time
 * and its exact current text. Blanking removes the text but leaves the session in place, so the
 * views must skip it while its counts live on.
 */
#include "core/records/dictation_history.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nuvra {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The counts are taken before the text is moved into the session; after the move the parameter no
// longer reliably holds it.
SessionRecord history_session(std::uint64_t ts_unix, std::string text, std::optional<std::string> tag = {}) {
  SessionRecord session;
  session.ts_unix = ts_unix;
  session.words = count_words(text);
  session.chars = count_characters(text);
  session.text = std::move(text);
  session.tag = std::move(tag);
  return session;
}

// One session a second from 100, with these texts, oldest first.
StatsStore history_of(const std::vector<std::string>& texts) {
  StatsStore store;
  std::uint64_t ts = 100;
  for (const std::string& text : texts) store.sessions.push_back(history_session(ts++, text));
  return store;
}

// Reduces entries to their texts, so that a test can compare selection and order without spelling
// out the other fields.
std::vector<std::string> entry_texts(const std::vector<HistoryEntry>& entries) {
  std::vector<std::string> texts;
  for (const HistoryEntry& entry : entries) texts.push_back(entry.text);
  return texts;
}

std::vector<std::string> page_texts(const HistoryPage& page) {
  std::vector<std::string> texts;
  for (const ListItem& item : page.items) texts.push_back(item.text);
  return texts;
}

TEST(DictationHistory, ListsTheNewestTextsSkippingBlankedOnes) {
  StatsStore store = history_of({"one", "two", "three", "four", "five"});
  // The times start at 100, so the fifth text has time 104.
  ASSERT_TRUE(blank_history_entry(store, 104, "five"));
  // The limit applies to listed entries, not to sessions looked at: the blanked newest one does
  // not use up one of the three places.
  EXPECT_THAT(entry_texts(history_entries_newest_first(store, 3)), ElementsAre("four", "three", "two"));
  EXPECT_THAT(history_entries_newest_first(store, 0), IsEmpty());

  store.sessions[0].app = "Slack";
  store.sessions[0].cloud_instruction = "kept";
  // The last of the newest-first entries is the oldest session, the one just given an app and an
  // instruction.
  EXPECT_EQ(history_entries_newest_first(store, 10).back(),
            (HistoryEntry{100, "one", "Slack", 1, std::nullopt, std::nullopt, false, "kept"}));
}

TEST(DictationHistory, ClipsAndTransformsAreListedAndOnlyTransformsInTheTransformList) {
  StatsStore store;
  push_clip_session(store, "clipped", std::nullopt, 1, "Word");
  push_transform_session(store, "selected", TransformOutput{TransformKind::Bullets, "- selected"}, 2,
                         std::nullopt);
  // The transform is set through the returned record, which has to be the one inside the store: a
  // copy would leave "dictated" out of the transform list below.
  new_session_record(store, 1, 500, 8, 3, "dictated", std::nullopt, std::nullopt).transform =
      TransformOutput{TransformKind::Shorten, "short"};
  new_session_record(store, 1, 500, 5, 4, "plain", std::nullopt, std::nullopt);

  // Entries show the text that was selected or dictated, not the output of the transform:
  // "selected" rather than "- selected".
  EXPECT_THAT(entry_texts(history_entries_newest_first(store, 10)),
              ElementsAre("plain", "dictated", "selected", "clipped"));
  EXPECT_THAT(entry_texts(transform_history_page(store, 10)), ElementsAre("dictated", "selected"));
  EXPECT_THAT(entry_texts(transform_history_page(store, 1)), ElementsAre("dictated"));
}

TEST(DictationHistory, PagesCountTheMatchesAfterThem) {
  std::vector<std::string> texts;
  for (int i = 0; i < 14; ++i) texts.push_back("entry " + std::to_string(i));
  StatsStore store = history_of(texts);
  store.sessions.push_back(history_session(200, ""));  // blanked: never listed

  const HistoryPage first = history_page(store, std::nullopt, std::nullopt, 0, 6);
  EXPECT_THAT(page_texts(first),
              ElementsAre("entry 13", "entry 12", "entry 11", "entry 10", "entry 9", "entry 8"));
  // Fourteen matches less the six shown leave eight. The blanked session is not a match, or this
  // would be nine.
  EXPECT_EQ(first.more, 8u);
  EXPECT_EQ(first.items[0].ts_unix, 113u);
  EXPECT_EQ(first.items[0].id, std::nullopt);
  EXPECT_EQ(first.items[0].due_ts, std::nullopt);

  const HistoryPage last = history_page(store, std::nullopt, std::nullopt, 12, 6);
  EXPECT_THAT(page_texts(last), ElementsAre("entry 1", "entry 0"));
  EXPECT_EQ(last.more, 0u);

  // An offset past the end gives an empty page, and the count of remaining matches stops at zero
  // instead of wrapping round below it.
  const HistoryPage beyond = history_page(store, std::nullopt, std::nullopt, 20, 6);
  EXPECT_THAT(beyond.items, IsEmpty());
  EXPECT_EQ(beyond.more, 0u);
  EXPECT_EQ(history_page(store, std::nullopt, std::nullopt, 0, 12).more, 2u);
}

TEST(DictationHistory, ASearchMatchesWholeWordsByTheirFoldedForm) {
  const StatsStore store = history_of({"finish the task, then rest", "TASKS. Today", "multitasking is a myth",
                                       "tasks", "la CANCIÓNs", "wait ... ok", "two words"});
  // A word and the query are both folded before they are compared: letter case, surrounding
  // punctuation and a plural s do not matter, but accents do. The query is compared with single
  // words, so "two words" finds nothing even in the text "two words", and "multitask" does not
  // match the start of "multitasking".
  const struct {
    std::string query;
    std::vector<std::string> found;
  } cases[] = {
      {"Tasks", {"tasks", "TASKS. Today", "finish the task, then rest"}},
      {" task! ", {"tasks", "TASKS. Today", "finish the task, then rest"}},
      {"two words", {}},
      {"canción", {"la CANCIÓNs"}},
      {"CANCION", {}},
      {"...", {"wait ... ok"}},
      {"multitask", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(page_texts(history_page(store, std::nullopt, c.query, 0, 12)), c.found) << c.query;
  }
}

TEST(DictationHistory, ATagFilterFoldsTheTagAndAQueryOverridesIt) {
  StatsStore store;
  store.sessions = {history_session(1, "report draft", "Work"), history_session(2, "shopping list"),
                    history_session(3, "standup notes", "works"),
                    history_session(4, "holiday plan", "Personal"), history_session(5, "", "Work")};
  // Tags fold as search words do, so "work" also takes in "works". The fifth session has the tag
  // too but is blanked, so it stays out.
  EXPECT_THAT(page_texts(history_page(store, "work", std::nullopt, 0, 12)),
              ElementsAre("standup notes", "report draft"));
  // With a query the tag is ignored altogether: the session found has no tag at all.
  EXPECT_THAT(page_texts(history_page(store, "work", "list", 0, 12)), ElementsAre("shopping list"));
  // A tag of punctuation alone selects nothing; it does not fall back to the untagged sessions.
  EXPECT_THAT(page_texts(history_page(store, "...", std::nullopt, 0, 12)), IsEmpty());
}

TEST(DictationHistory, TagsAreListedOnceInByteOrder) {
  StatsStore store;
  store.sessions = {history_session(1, "a", "beta"), history_session(2, "b", "Alpha"),
                    history_session(3, "c", "beta"), history_session(4, "d"), history_session(5, "e", "")};
  EXPECT_THAT(history_tags(store), ElementsAre("Alpha", "beta"));
}

TEST(DictationHistory, AnEditedTextIsTrimmedKeepsItsCountsAndRenamesTheEntry) {
  StatsStore store = history_of({"helo world"});
  // The no-break space is trimmed like the tab and the blank, which leaves nothing, and an edit to
  // nothing is refused.
  EXPECT_FALSE(edit_history_text(store, 100, "helo world", " \t\u00A0"));
  EXPECT_TRUE(edit_history_text(store, 100, "helo world", " fixed "));
  EXPECT_EQ(store.sessions[0].text, "fixed");
  // The count still belongs to the two words dictated, although the text is now one word.
  EXPECT_EQ(store.sessions[0].words, 2u);
  // The text is part of the entry's name, so after an edit the old text finds nothing and a caller
  // must go on with the new one.
  EXPECT_FALSE(edit_history_text(store, 100, "helo world", "again"));
  EXPECT_TRUE(edit_history_text(store, 100, "fixed", "again"));
  EXPECT_FALSE(edit_history_text(store, 101, "again", "other")) << "the time names the entry too";
}

TEST(DictationHistory, TagsAreSetInTheirCanonicalSpellingOrCleared) {
  StatsStore store;
  store.sessions = {history_session(1, "first", "Work"), history_session(2, "second", "idea")};
  // The first session must still carry "Work" here: the new tag takes on that spelling instead of
  // the one sent.
  EXPECT_TRUE(set_history_entry_tag(store, 2, "second", "WORK!"));
  EXPECT_EQ(store.sessions[1].tag, "Work");
  // A tag that is new to the store keeps its letter case and loses only the blanks and punctuation
  // around it.
  EXPECT_TRUE(set_history_entry_tag(store, 1, "first", " Projects. "));
  EXPECT_EQ(store.sessions[0].tag, "Projects");
  for (const std::optional<std::string_view> cleared :
       {std::optional<std::string_view>(), std::optional<std::string_view>(""),
        std::optional<std::string_view>("...")}) {
    // Sets the tag again on each pass, so that there is something to clear.
    store.sessions[1].tag = "Work";
    EXPECT_TRUE(set_history_entry_tag(store, 2, "second", cleared));
    EXPECT_EQ(store.sessions[1].tag, std::nullopt);
  }
  // Unlike tags, the text that names an entry is compared exactly, letter case included.
  EXPECT_FALSE(set_history_entry_tag(store, 2, "Second", "x"));
}

TEST(DictationHistory, EditsActOnTheOlderOfTwoEqualEntries) {
  StatsStore store;
  store.sessions = {history_session(7, "same"), history_session(7, "same")};
  // Time and text are the same in both sessions, so the name is ambiguous and the lower index
  // wins. A tag is not part of the name, so the edit that follows still reaches the same session.
  EXPECT_TRUE(set_history_entry_tag(store, 7, "same", "older"));
  EXPECT_TRUE(edit_history_text(store, 7, "same", "changed"));
  EXPECT_EQ(store.sessions[0].text, "changed");
  EXPECT_EQ(store.sessions[0].tag, "older");
  EXPECT_EQ(store.sessions[1], history_session(7, "same"));

  // Makes the two sessions equal again, since the edit above had told them apart.
  store.sessions[0] = history_session(7, "same");
  EXPECT_TRUE(blank_history_entry(store, 7, "same"));
  EXPECT_EQ(store.sessions[0].text, "");
  EXPECT_EQ(store.sessions[1].text, "same");
}

TEST(DictationHistory, ABlankedEntryCanNoLongerBeNamed) {
  StatsStore store = history_of({"gone"});
  store.sessions[0].app = "Word";
  ASSERT_TRUE(blank_history_entry(store, 100, "gone"));
  // A copy taken after blanking shows below that the refused calls changed no field at all.
  const SessionRecord blanked = store.sessions[0];
  EXPECT_EQ(blanked.app, std::nullopt);
  EXPECT_EQ(blanked.words, 1u);

  EXPECT_FALSE(blank_history_entry(store, 100, ""));
  EXPECT_FALSE(set_history_entry_tag(store, 100, "", "Work"));
  EXPECT_FALSE(edit_history_text(store, 100, "", "back"));
  EXPECT_EQ(store.sessions[0], blanked);
  EXPECT_THAT(history_tags(store), IsEmpty());
}

TEST(DictationHistory, ClearingBlanksEveryTextAndKeepsTheCounters) {
  StatsStore store = history_of({"a b", "c"});
  // A transform holds text of its own, so clearing has to take this session out of the transform
  // list as well.
  store.sessions[1].transform = TransformOutput{TransformKind::Actions, "x"};
  store.lifetime_emails_drafted = 3;
  store.email_activity_log = {5, 6, 7};
  blank_history_texts(store);
  EXPECT_THAT(history_entries_newest_first(store, 10), IsEmpty());
  EXPECT_THAT(transform_history_page(store, 10), IsEmpty());
  EXPECT_EQ(store.sessions[0].words, 2u);
  EXPECT_EQ(store.lifetime_emails_drafted, 3u);
  EXPECT_EQ(store.email_activity_log.size(), 3u);
}

}  // namespace
}  // namespace nuvra
