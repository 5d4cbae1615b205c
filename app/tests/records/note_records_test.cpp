/*
 * Checks the note commands and the start-up import of the older scratch pad, comparing the notes
 * in memory with those in the sealed file after a change. A command works on a filled handle,
 * changes the store in memory and then saves it; an unfilled handle or an unknown identifier gives
 * false and leaves the file alone. A refused save does not undo the change in memory. The import
 * runs only when there is no notes file, and deletes the plain text only once the sealed note has
 * been saved.
 */
#include "app/records/note_records.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/tests/records/record_handle_test.h"
#include "app/tests/support/captured_log.h"
#include "core/storage/encrypted_store_file.h"
#include "core/storage/file_names.h"
#include "core/stores/store_status.h"
#include "core/tests/storage/failing_file_operations.h"
#include "core/tests/support/temporary_folder.h"

namespace nuvra {
namespace {

using test::CapturedLog;
using test::read_bytes;
using test::write_bytes;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// The start time of the fixture's clock in Unix seconds, so notes made before the clock is
// advanced carry exactly this time.
constexpr std::uint64_t notes_now = 1'700'000'000;

class NoteRecordsTest : public test::RecordHandleTest<NoteStore> {
 protected:
  NoteRecordsTest() : RecordHandleTest(notes_store) {}
};

// The handle is deliberately not filled: a command that saved here would replace a file nobody had
// read yet with an almost empty store.
TEST_F(NoteRecordsTest, AnUnfilledStoreChangesNothing) {
  EXPECT_FALSE(create_note(handle, clock, "text"));
  EXPECT_FALSE(update_note(handle, clock, 0, "text"));
  EXPECT_FALSE(set_note_title(handle, clock, 0, "title"));
  EXPECT_FALSE(set_note_tag(handle, clock, 0, "tag"));
  EXPECT_FALSE(remove_note(handle, 0));
  EXPECT_THAT(snapshot_notes(handle), IsEmpty());
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(NoteRecordsTest, EveryChangeIsSavedAtOnceWithTheClocksTime) {
  handle.fill(NoteStore{});
  // An empty text is accepted; the note gets identifier 0, no tag, and the same time for creation
  // and last change.
  const std::optional<Note> note = create_note(handle, clock, "");
  ASSERT_TRUE(note);
  EXPECT_EQ(*note, (Note{0, "", "", std::nullopt, notes_now, notes_now}));
  EXPECT_EQ(on_disk(), (NoteStore{{*note}, 1, {notes_now}}));

  // The clock counts milliseconds and notes count seconds, so 5,000 moves the time of change by 5
  // while the creation time stays.
  clock.advance_ms(5'000);
  ASSERT_TRUE(update_note(handle, clock, 0, "  spaced text "));
  ASSERT_TRUE(set_note_title(handle, clock, 0, " Title"));
  // An empty tag is a value of its own and is stored as such; removing the tag takes nullopt, as
  // further down.
  ASSERT_TRUE(set_note_tag(handle, clock, 0, ""));
  const Note changed{0, " Title", "  spaced text ", "", notes_now, notes_now + 5};
  EXPECT_EQ(snapshot_notes(handle), std::vector<Note>{changed});
  EXPECT_EQ(on_disk().notes, std::vector<Note>{changed});

  ASSERT_TRUE(set_note_tag(handle, clock, 0, std::nullopt));
  EXPECT_EQ(on_disk().notes[0].tag, std::nullopt);

  ASSERT_TRUE(remove_note(handle, 0));
  // Removing the note takes only the note away; the counter and the list of creation times keep
  // what they had.
  EXPECT_EQ(on_disk(), (NoteStore{{}, 1, {notes_now}}));
}

TEST_F(NoteRecordsTest, AnUnknownIdAnswersFalseAndSavesNothing) {
  handle.fill(NoteStore{});
  ASSERT_TRUE(create_note(handle, clock, "one"));
  // The note created above has identifier 0, so 7 belongs to none. Equal bytes afterwards show
  // that no save took place, not merely that the content stayed the same.
  const std::string saved = file_bytes();

  EXPECT_FALSE(update_note(handle, clock, 7, "x"));
  EXPECT_FALSE(set_note_title(handle, clock, 7, "x"));
  EXPECT_FALSE(set_note_tag(handle, clock, 7, "x"));
  EXPECT_FALSE(remove_note(handle, 7));
  EXPECT_EQ(file_bytes(), saved);
}

TEST_F(NoteRecordsTest, AFailedSaveKeepsTheNoteInMemory) {
  handle.fill(NoteStore{});
  lock_store("notes");
  const std::optional<Note> note = create_note(handle, clock, "kept");
  ASSERT_TRUE(note) << "the caller never learns of the failed save";
  EXPECT_EQ(snapshot_notes(handle), std::vector<Note>{*note});
  EXPECT_FALSE(std::filesystem::exists(path));
  // Later changes keep working on the note in memory while the store is locked, so the user's text
  // is not lost with the first refused save.
  EXPECT_TRUE(update_note(handle, clock, note->id, "still kept"));
  EXPECT_EQ(snapshot_notes(handle)[0].text, "still kept");
}

// Start-up's opening of the notes with the import of the older plain scratch pad.
class ScratchpadImportTest : public NoteRecordsTest {
 protected:
  std::filesystem::path scratchpad() const { return folder / legacy_scratchpad_file_name; }
  // The default is the real file system; only the test of a failing read passes its own
  // operations.
  void open_notes(FileOperations& files = system_file_operations()) {
    open_notes_with_scratchpad_import(handle, clock, files, log.file());
  }
  CapturedLog log;
};

TEST_F(ScratchpadImportTest, ATextIsImportedAsOneSealedNoteAndThePlainFileDeleted) {
  // The same text is written twice, here with C++ escapes and below with JSON escapes inside a raw
  // string. Spaces at both ends must survive the import, and the unknown second key is ignored.
  const std::string text = "  shopping list:\n milk é \"2\" ";
  write_bytes(scratchpad(), R"({"text": "  shopping list:\n milk é \"2\" ", "other": 1})");

  open_notes();

  const NoteStore expected{{Note{0, "", text, std::nullopt, notes_now, notes_now}}, 1, {notes_now}};
  EXPECT_EQ(in_memory(), expected);
  EXPECT_EQ(is_encrypted_store_file(path), true);
  EXPECT_EQ(on_disk(), expected);
  EXPECT_FALSE(std::filesystem::exists(scratchpad())) << "no plain personal text stays behind";
  EXPECT_THAT(log.text(), Not(HasSubstr("shopping"))) << log.text();
}

TEST_F(ScratchpadImportTest, AScratchPadWithNothingToImportIsLeftAsItIs) {
  // In order: only white space, an empty text, a number, null, a missing key, an array, broken
  // JSON and an empty file. None of them may create a note or cost the user the file.
  const std::string contents[] = {
      R"({"text": " \n\t "})", R"({"text": ""})", R"({"text": 5})", R"({"text": null})",
      R"({"note": "x"})",      R"(["text"])",     "not json {",     "",
  };
  for (const std::string& content : contents) {
    SCOPED_TRACE(content);
    test::TemporaryFolder data;
    // The handle asks the folder function for its place, so the folder must be switched before the
    // handle is used. A new folder and handle per case keep one case from influencing the next.
    test::record_data_folder() = data.path();
    StoreHandle<NoteStore> notes(notes_store, test::current_record_data_folder);
    write_bytes(data / legacy_scratchpad_file_name, content);

    open_notes_with_scratchpad_import(notes, clock, system_file_operations(), log.file());

    EXPECT_EQ(notes.read([](const NoteStore& store) { return store; }).value(), NoteStore{});
    // Opening an empty store writes nothing, so the next start still finds no notes file and looks
    // at the scratch pad again.
    EXPECT_FALSE(std::filesystem::exists(data / notes_file_name));
    EXPECT_EQ(read_bytes(data / legacy_scratchpad_file_name), content);
  }
}

TEST_F(ScratchpadImportTest, AnExistingNotesFileIgnoresTheScratchPad) {
  const NoteStore existing{{Note{4, "t", "kept", "tag", 10, 20}}, 5, {10}};
  // Written before the opening, because the presence of this file is what turns the import off;
  // the old pad stays unread and undeleted.
  ASSERT_TRUE(save_notes_store(existing, path));
  write_bytes(scratchpad(), R"({"text": "old pad"})");

  open_notes();

  EXPECT_EQ(in_memory(), existing);
  EXPECT_EQ(on_disk(), existing);
  EXPECT_EQ(read_bytes(scratchpad()), R"({"text": "old pad"})");
}

TEST_F(ScratchpadImportTest, AFailedSaveKeepsTheScratchPad) {
  write_bytes(scratchpad(), R"({"text": "old pad"})");
  // The lock makes the import's save fail after the note has been added in memory. The plain file
  // is then the only copy on disk, so deleting it would lose the text at exit.
  lock_store("notes");

  open_notes();

  EXPECT_EQ(in_memory().notes.size(), 1u) << "the note stays in memory";
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(read_bytes(scratchpad()), R"({"text": "old pad"})");
  EXPECT_THAT(log.text(), HasSubstr("the file is kept"));
}

TEST_F(ScratchpadImportTest, AnUnreadableScratchPadImportsNothingAndIsKept) {
  write_bytes(scratchpad(), R"({"text": "old pad"})");
  test::FailingFileOperations files(test::FailingFileOperations::Step::Read, std::errc::permission_denied);

  open_notes(files);

  // The failed read still leaves a filled, empty store, so the note commands work in this run.
  EXPECT_EQ(in_memory(), NoteStore{});
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(std::filesystem::exists(scratchpad()));
  EXPECT_THAT(log.text(), HasSubstr("could not read scratchpad.json"));
}

TEST_F(ScratchpadImportTest, WithoutEitherFileTheNotesOpenEmpty) {
  open_notes();
  EXPECT_EQ(in_memory(), NoteStore{});
  EXPECT_FALSE(std::filesystem::exists(path));
  // A first start with neither file is an ordinary case and leaves no line in the log.
  EXPECT_EQ(log.text(), "");
}

}  // namespace
}  // namespace nuvra
