/*
 * Exercises the note operations (add, erase, set text, title and tag), then the JSON form, then
 * saving and opening a file. The in-memory tests build a store with note and store_of, run one or
 * more operations and compare the whole store, so an unintended change to another note, the
 * creation count or the creation log fails as well. The operations report an unknown id through
 * their result and leave the store as it was. Creation, text and title times are passed in as
 * arguments, so nothing in those tests depends on a clock.
 */
#include "core/records/note_store.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/stores/store_status.h"
#include "core/tests/crypto/test_data_key.h"
#include "core/tests/stores/store_file_test.h"
#include "core/tests/stores/store_round_trip.h"
#include "core/tests/support/temporary_folder.h"

namespace nuvra {
namespace {

using test::TemporaryFolder;
using test::write_bytes;

// Gives each note fixed times, created 100 and updated 200, and a title made from its id, so
// note(2) is "title 2". Tests pass update times other than 200, which makes a touched note differ
// from an untouched one.
Note note(std::uint64_t id, std::optional<std::string> tag = std::nullopt) {
  return {id, "title " + std::to_string(id), "text", std::move(tag), 100, 200};
}

// The count 7 and the log {10, 20, 30} deliberately do not match the number of notes given. An
// operation that recomputed either of them from the list would therefore break the comparison.
NoteStore store_of(std::vector<Note> notes) { return {std::move(notes), 7, {10, 20, 30}}; }

TEST(EraseNoteItem, RemovesEveryNoteWithTheIdAndKeepsTheCounters) {
  // Id 1 appears twice with another note between, so stopping at the first match would leave a
  // note behind. The remaining notes must keep their order.
  NoteStore store = store_of({note(1), note(2), note(1), note(3)});
  EXPECT_TRUE(erase_note_item(store, 1));
  EXPECT_EQ(store, store_of({note(2), note(3)}));
  EXPECT_FALSE(erase_note_item(store, 1));
  EXPECT_EQ(store, store_of({note(2), note(3)}));

  NoteStore empty;
  // Id 0 is a real id, the one the first note of an empty store receives, so it must not count as
  // found when there are no notes.
  EXPECT_FALSE(erase_note_item(empty, 0));
}

TEST(AddNoteRecord, NumbersFromTheLargestIdAndCountsEveryCreation) {
  NoteStore store;
  const std::optional<Note> first = add_note_record(store, "", 100);
  ASSERT_TRUE(first);
  // A new note gets the given time as both its creation and its update time, an empty title and no
  // tag. Numbering starts at 0.
  EXPECT_EQ(*first, (Note{0, "", "", std::nullopt, 100, 100})) << "an empty text is a note";
  ASSERT_TRUE(add_note_record(store, "  keep my spaces \n", 101));
  EXPECT_EQ(store.notes[1], (Note{1, "", "  keep my spaces \n", std::nullopt, 101, 101}));

  // With id 1 gone the largest id is 0, so the next note is numbered 0 + 1 = 1 again. Ids are
  // therefore unique among the notes present but not over the life of the store, while the count
  // still goes from 2 to 3.
  ASSERT_TRUE(erase_note_item(store, 1));
  const std::optional<Note> again = add_note_record(store, "again", 102);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->id, 1u) << "a removed note's id comes back";
  EXPECT_EQ(store.lifetime_created, 3u) << "removal never lowers the count";
  EXPECT_EQ(store.creation_log, (std::vector<std::uint64_t>{100, 101, 102}));
  EXPECT_EQ(store.notes.back(), *again);
}

TEST(AddNoteRecord, RefusesWhenNoIdIsLeft) {
  // The next id would be the largest 64-bit value plus one, which wraps to 0. The add is refused
  // instead, and the count and log must not record the failed attempt.
  NoteStore store = store_of({note(std::numeric_limits<std::uint64_t>::max())});
  const NoteStore before = store;
  EXPECT_FALSE(add_note_record(store, "text", 100));
  EXPECT_EQ(store, before);
}

TEST(SetNoteItemTextAndTitle, ChangeTheFirstNoteWithTheIdAsGiven) {
  NoteStore store = store_of({note(1), note(2), note(2)});
  ASSERT_TRUE(set_note_item_text(store, 2, "  new text ", 500));
  ASSERT_TRUE(set_note_item_title(store, 2, " Title ", 600));
  // The second note with id 2 stays as it was, since a change stops at the first match. The title
  // is set last, so its time 600 replaces the 500 written with the text, and the creation time
  // stays 100. Spaces around both texts are kept.
  Note expected = note(2);
  expected.text = "  new text ";
  expected.title = " Title ";
  expected.updated_ts = 600;
  EXPECT_EQ(store, store_of({note(1), expected, note(2)}));

  EXPECT_FALSE(set_note_item_text(store, 9, "x", 700));
  EXPECT_FALSE(set_note_item_title(store, 9, "x", 700));
  EXPECT_EQ(store, store_of({note(1), expected, note(2)}));
}

TEST(SetNoteItemTag, SetsTheTagOfTheFirstNoteWithTheIdAndItsUpdateTime) {
  struct Case {
    // An absent tag and an empty tag are different states: nullopt clears the tag, while "" is
    // stored as a tag.
    const char* name;
    std::optional<std::string> before;
    std::optional<std::string> tag;
  };
  const Case cases[] = {
      {"a new tag, kept as given", std::nullopt, " Work "},
      {"none removes the tag", "work", std::nullopt},
      {"an empty tag is a tag", "work", ""},
      {"the same tag still touches the note", "work", "work"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Two notes share the id and the starting tag, which shows that the search ends at the first
    // of them.
    NoteStore store = store_of({note(5, c.before), note(5, c.before)});
    ASSERT_TRUE(set_note_item_tag(store, 5, c.tag, 999));
    Note expected = note(5, c.tag);
    // The update time moves even where the tag is the same before and after, because the setter
    // does not compare the values first.
    expected.updated_ts = 999;
    EXPECT_EQ(store, store_of({expected, note(5, c.before)})) << "only the first note with the id changes";
  }

  NoteStore store = store_of({note(1)});
  EXPECT_FALSE(set_note_item_tag(store, 2, "x", 999));
  EXPECT_EQ(store, store_of({note(1)}));
}

TEST(NoteStoreJson, WritesEveryKeyInOrderAndReadsBack) {
  // The count is 4 although only one note is present, as after removals, so it must be written
  // from its own field and not from the length of the list.
  const NoteStore store{{Note{3, "", "Buy milk", std::nullopt, 1700000000, 1700000001}}, 4, {1700000000}};
  const std::string text = serialize_note_store(store).value();
  // Pins the key order, the two-space indent, null for an absent tag, and the lack of a line break
  // at the end.
  EXPECT_EQ(text, R"({
  "notes": [
    {
      "id": 3,
      "title": "",
      "text": "Buy milk",
      "tag": null,
      "created_ts": 1700000000,
      "updated_ts": 1700000001
    }
  ],
  "lifetime_created": 4,
  "creation_log": [
    1700000000
  ]
})");
  EXPECT_EQ(deserialize_note_store(text).value(), store);
  EXPECT_EQ(serialize_note_store(NoteStore{}).value(),
            "{\n  \"notes\": [],\n  \"lifetime_created\": 0,\n  \"creation_log\": []\n}");
}

TEST(NoteStoreJson, ReadsDefaultsAndRefusesBadValues) {
  // All three top-level keys are optional, so an empty object reads as an empty store.
  EXPECT_EQ(deserialize_note_store("{}").value(), NoteStore{});
  // In a note, title and tag may be absent, giving "" and no tag. Unknown keys are skipped both at
  // the top level and inside a note.
  EXPECT_EQ(
      deserialize_note_store(
          R"({"notes": [{"id": 1, "text": "t", "created_ts": 2, "updated_ts": 3, "extra": [1]}], "x": 1})")
          .value(),
      (NoteStore{{Note{1, "", "t", std::nullopt, 2, 3}}, 0, {}}));
  EXPECT_EQ(deserialize_note_store(R"({"notes": [{"id": 1, "text": "t", "tag": null, "created_ts": 2,
                                                  "updated_ts": 3}]})")
                .value()
                .notes[0]
                .tag,
            std::nullopt);

  // Optional does not mean nullable: a title may be absent but not null, and the same holds for
  // the top-level keys. Numbers must be unsigned integers, so -2 and 1.0 fail, and
  // 18446744073709551616 is one more than 64 bits can hold. A note needs its id and both times,
  // and a repeated key is refused.
  const char* refused[] = {
      R"({"notes": null})",
      R"({"lifetime_created": null})",
      R"({"creation_log": [1, -2]})",
      R"({"lifetime_created": 1.0})",
      R"({"lifetime_created": 18446744073709551616})",
      R"({"notes": [{"id": 1, "text": "t", "created_ts": 2}]})",
      R"({"notes": [{"id": 1, "title": null, "text": "t", "created_ts": 2, "updated_ts": 3}]})",
      R"({"notes": [{"id": 1, "id": 2, "text": "t", "created_ts": 2, "updated_ts": 3}]})",
      R"({"notes": [{"text": "t", "created_ts": 2, "updated_ts": 3}]})",
  };
  for (const char* text : refused) EXPECT_FALSE(deserialize_note_store(text)) << text;
}

// Binds the shared file fixture to the store name "notes" and its file name; the tests use the
// path it provides.
class NoteStoreFile : public test::StoreFileTest {
 protected:
  NoteStoreFile() : StoreFileTest("notes", "canvas.json") {}
};

TEST_F(NoteStoreFile, SavedStoreOpensBackAndOneBadNoteEmptiesTheStore) {
  const NoteStore store = store_of({note(1, "work"), note(2)});
  ASSERT_TRUE(save_notes_store(store, path));
  EXPECT_EQ(open_notes_store(path), store);

  // The second note lacks updated_ts. The valid first note and the count of 2 are not salvaged:
  // the whole store opens empty.
  write_bytes(path, R"({"notes": [{"id": 1, "text": "t", "created_ts": 2, "updated_ts": 3},
                                  {"id": 2, "text": "t", "created_ts": 2}], "lifetime_created": 2})");
  EXPECT_EQ(open_notes_store(path), NoteStore{});
}

TEST(NotesStoreRoundTrip, KeepsEveryField) {
  // Each field holds something other than its default, so one that is dropped on the way out or
  // back shows up as a difference.
  test::expect_store_round_trip(notes_store, NoteStore{.notes = {Note{.id = 4,
                                                                      .title = "Groceries",
                                                                      .text = "milk, bread",
                                                                      .tag = "home",
                                                                      .created_ts = 1'700'000'000,
                                                                      .updated_ts = 1'700'000'500}},
                                                       .lifetime_created = 9,
                                                       .creation_log = {1'700'000'000}});
}

}  // namespace
}  // namespace nuvra
