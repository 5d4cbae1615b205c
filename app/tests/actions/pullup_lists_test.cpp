/*
 * Builds the pull-up pages for tasks, reminders, notes and history from personal records, and
 * clips a selection into the history. The page tests fill the stores directly and compare order,
 * counts and JSON. The clip tests go through the doubles: the action sends a copy chord, the input
 * hook puts the selection on the clipboard, and the result is read back from the stats store, the
 * statuses and the log.
 */
#include "app/actions/pullup_lists.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/actions/clip_action.h"
#include "app/tests/actions/cards/card_fixture.h"
#include "platform/fake/fake_foreground_app.h"
#include "platform/synthetic_input.h"
#include "platform/virtual_keys.h"

namespace nuvra {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TaskItem pullup_task(std::uint64_t id, std::string text, bool done, std::optional<std::uint64_t> due_ts) {
  TaskItem task;
  task.id = id;
  task.text = std::move(text);
  task.done = done;
  task.due_ts = due_ts;
  return task;
}

std::vector<std::string> pullup_texts(const ListPage& page) {
  std::vector<std::string> texts;
  for (const ListItem& item : page.items) texts.push_back(item.text);
  return texts;
}

// The pull-ups and the clip over the cards' doubles: a focused application whose selection (when the
// test sets one) lands on the clipboard at Ctrl+C.
class PullUpListsTest : public test::CardTest {
 protected:
  PullUpListsTest() {
    // The hook reads the selection when the keys are sent, so a test can set it after
    // construction. A copy is recognized by four key events with C going down as the second; with
    // no selection the clipboard stays as it was.
    input.on_send([this](const std::vector<SyntheticKey>& keys) {
      if (selection && keys.size() == 4 && keys[1] == SyntheticKey{virtual_key::KeyC, true})
        clipboard.user_copies_text(*selection);
    });
    foreground.set_foreground("WINWORD.EXE");
  }

  // Without an argument the fixture's records are used; a test passes its own to try records that
  // were never opened.
  RecordActionServices record_actions(PersonalRecords* other_records = nullptr) {
    return {.windows = bar,
            .keyboard = keyboard,
            .foreground_app = foreground,
            .clock = clock,
            .records = other_records != nullptr ? *other_records : records,
            .spanish = spanish,
            .log = log.file()};
  }

  void fill_history(std::vector<std::pair<std::string, std::optional<std::string>>> sessions) {
    // A failed assertion here only leaves this helper, and the calling test runs on.
    ASSERT_TRUE(records.stats.update([&](StatsStore& store) {
      // Each session is one second later than the one before, so the last in the list is the
      // newest.
      std::uint64_t ts = 1'000;
      for (auto& [text, tag] : sessions) {
        new_session_record(store, count_words(text), 0, 0, ts++, std::move(text), std::nullopt,
                           std::move(tag));
      }
    }));
  }

  test::FakeForegroundApp foreground;
  std::optional<std::string> selection;
};

TEST_F(PullUpListsTest, TasksListTheOpenOnesAndRemindersTheDueOnesByTime) {
  // A store without tasks still gives a complete page, with an empty list and nothing more to
  // show.
  EXPECT_EQ(serialize_list_page(pullup_list_page(records, pull_up::Tasks{})),
            R"({"kind":"tasks","tag":null,"query":null,"items":[],"more":0})");

  ASSERT_TRUE(records.tasks.update([](TaskStore& store) {
    store.items = {pullup_task(1, "later", false, 900), pullup_task(2, "plain", false, std::nullopt),
                   pullup_task(3, "finished", true, 100), pullup_task(4, "sooner", false, 500),
                   pullup_task(5, "same time", false, 500)};
  }));
  const ListPage tasks = pullup_list_page(records, pull_up::Tasks{});
  // Tasks keep the order of the store and leave out only the finished one, so "plain" appears
  // although it has no due time.
  EXPECT_THAT(pullup_texts(tasks), ElementsAre("later", "plain", "sooner", "same time"));
  EXPECT_EQ(tasks.items[0].id, 1u);
  EXPECT_EQ(tasks.items[0].due_ts, 900u);
  EXPECT_EQ(tasks.items[0].ts_unix, std::nullopt);

  const ListPage reminders = pullup_list_page(records, pull_up::Reminders{});
  EXPECT_EQ(reminders.kind, ListKind::Reminders);
  // Reminders need a due time and are sorted by it: 500, 500, 900. The two at 500 keep their store
  // order.
  EXPECT_THAT(pullup_texts(reminders), ElementsAre("sooner", "same time", "later"));
}

TEST_F(PullUpListsTest, NotesShowTheirTextNewestEditFirst) {
  ASSERT_TRUE(records.notes.update([](NoteStore& store) {
    // The last number of each note decides the order and is shown as ts_unix: 50 comes first, then
    // the two at 20 in store order. Sorting by the number before it (10, 11, 12) would put note 3
    // first.
    store.notes = {Note{1, "Title one", "old body", std::nullopt, 10, 20},
                   Note{2, "", "new body", "x", 11, 50}, Note{3, "", "tied", std::nullopt, 12, 20}};
  }));
  EXPECT_EQ(serialize_list_page(pullup_list_page(records, pull_up::Notes{})),
            R"({"kind":"notes","tag":null,"query":null,"items":[)"
            R"({"id":2,"text":"new body","due_ts":null,"ts_unix":50},)"
            R"({"id":1,"text":"old body","due_ts":null,"ts_unix":20},)"
            R"({"id":3,"text":"tied","due_ts":null,"ts_unix":20}],"more":0})");
}

TEST_F(PullUpListsTest, TheHistoryShowsTwelveWithTheStoredTagSpelling) {
  std::vector<std::pair<std::string, std::optional<std::string>>> sessions;
  for (int i = 0; i < 14; ++i)
    sessions.emplace_back("entry " + std::to_string(i), i % 2 == 0 ? "work" : "idea");
  sessions.emplace_back("invoice sent", std::nullopt);
  fill_history(std::move(sessions));

  const ListPage all = pullup_list_page(records, pull_up::History{});
  // Of the 15 sessions 12 are shown, and the other 3 are only counted in "more".
  EXPECT_EQ(all.items.size(), 12u);
  EXPECT_EQ(all.more, 3u);
  EXPECT_EQ(all.tag, std::nullopt);

  // The tag is matched without regard to case and returned as stored. Even numbers from 0 to 12
  // carry "work", which makes 7, and the newest of them is entry 12 because entry 13 is an "idea".
  const ListPage tagged = pullup_list_page(records, pull_up::History{"Work"});
  EXPECT_EQ(tagged.tag, "work");
  EXPECT_EQ(tagged.items.size(), 7u);
  EXPECT_EQ(tagged.items[0].text, "entry 12");

  // The plural "Invoices" finds "invoice sent", yet the page repeats the query as it was spoken.
  const ListPage search = pullup_list_page(records, pull_up::HistorySearch{"Invoices"});
  EXPECT_EQ(search.query, "Invoices");
  EXPECT_EQ(search.tag, std::nullopt);
  EXPECT_THAT(pullup_texts(search), ElementsAre("invoice sent"));

  // Records that were never opened hold no stored spelling to adopt.
  PersonalRecords closed{test::current_card_data_folder};
  const ListPage unopened = pullup_list_page(closed, pull_up::History{"Work"});
  EXPECT_EQ(unopened.tag, "Work") << "as spoken";
  EXPECT_THAT(unopened.items, IsEmpty());
}

TEST_F(PullUpListsTest, ThePageGoesToTheBarWithoutStatusOrFocus) {
  show_pullup_list(record_actions(), pull_up::Tasks{});
  EXPECT_THAT(bar.lines(), ElementsAre("event kovi://flowbar/pullup"));
  EXPECT_THAT(payloads_of("kovi://flowbar/pullup"),
              ElementsAre(R"({"kind":"tasks","tag":null,"query":null,"items":[],"more":0})"));
}

TEST_F(PullUpListsTest, AClipKeepsTheSelectionWithItsTagAndApplication) {
  fill_history({{"earlier", "Receipts"}});
  selection = "  Total: 42 EUR ";
  // The spoken "receipt!" takes on the tag "Receipts" already in the history, despite its case,
  // punctuation and missing plural.
  execute_clip_selection(record_actions(), "receipt!");

  const StatsStore stored = stats();
  // Refers into the local copy, which must therefore outlive it.
  const SessionRecord& clip = stored.sessions.back();
  // The blanks around the text are kept; only a selection of nothing but white space is turned
  // down.
  EXPECT_EQ(clip.text, "  Total: 42 EUR ");
  EXPECT_EQ(clip.tag, "Receipts");
  EXPECT_EQ(clip.app, "WINWORD.EXE");
  EXPECT_EQ(clip.ts_unix, now_unix_seconds);
  EXPECT_TRUE(clip.clip);
  EXPECT_EQ(clip.duration_ms, 0u);
  EXPECT_EQ(stored, open_stats_store(data / "stats.json")) << "saved";
  EXPECT_THAT(statuses(), ElementsAre("Clipped ok"));
}

TEST_F(PullUpListsTest, NothingSelectedRecordsNothing) {
  spanish = true;
  selection = " \n ";
  execute_clip_selection(record_actions(), std::nullopt);
  EXPECT_THAT(stats().sessions, IsEmpty());
  EXPECT_THAT(statuses(), ElementsAre("Nada seleccionado failed"));
  EXPECT_EQ(log.text(), "[kovi] clip: nothing selected\n");

  selection = "kept nowhere";
  PersonalRecords closed{test::current_card_data_folder};
  execute_clip_selection(record_actions(&closed), std::nullopt);
  // The bar is not cleared between the two clips, so both statuses are listed.
  EXPECT_THAT(statuses(), ElementsAre("Nada seleccionado failed", "Recortado ok"));
}

}  // namespace
}  // namespace nuvra
