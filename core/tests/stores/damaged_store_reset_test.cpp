/*
 * Checks the reset that replaces an unreadable store with a fresh default one. A reset is chosen
 * by store name from a table; it refuses a store that is not locked or was never filled, deletes
 * the stored files if the store owns a folder of them, and only after that succeeds ends with a
 * new file, a default record in memory and no lock or notices. Locks and notices are kept by name
 * outside the fixture, so they are cleared around each test.
 */
#include "core/stores/damaged_store_reset.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/documents/document_store_reset.h"
#include "core/documents/template_store_reset.h"
#include "core/records/settings_store.h"
#include "core/storage/write_failure.h"
#include "core/stores/store_reset_table.h"
#include "core/stores/store_status.h"
#include "core/tests/crypto/test_data_key.h"
#include "core/tests/stores/store_notices.h"
#include "core/tests/support/temporary_folder.h"

namespace nuvra {
namespace {

using test::notices_of;
using test::read_bytes;
using test::write_bytes;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Held outside the fixture because the handles are given a plain function for the folder, and such
// a function can capture nothing.
std::filesystem::path reset_data_folder;
std::filesystem::path current_reset_data_folder() { return reset_data_folder; }

// Readable by none of the stores, so finding these bytes after a reset shows that the file was not
// replaced.
constexpr std::string_view damaged_file = "sealed with a lost key";

// Every name the tests lock, cleared before and after each test.
const std::vector<std::string> touched_names = {
    "notes",
    "contacts",
    "dictionary",
    "usage_insights",
    "documents",
    "settings",
    "snippets",
    "templates",
    "Notes",
    "keychain",
    "document/3",
    "document/5",
    "document/7",
    "document/99",
    "template/3",
    "template/4",
    "template/5",
    "template/99",
    "tasks",
    "stats",
    "cloud_history",
    "recordings",
    "recording/recording-1700000000",
};

class DamagedStoreReset : public ::testing::Test {
 protected:
  // Runs after the members are built. The handles therefore get a function for the folder and not
  // a path, which is not yet set for this test when they are constructed.
  void SetUp() override {
    test::install_test_data_key();
    reset_data_folder = folder.path();
    clear_status();
  }
  void TearDown() override { clear_status(); }

  // Clears by name only: a test that locks a further name must add it to touched_names, or the
  // lock outlives the test.
  static void clear_status() {
    for (const std::string& name : touched_names) {
      unlock_store(name);
      clear_store_notices(name);
    }
  }

  // A store as a lost data key leaves it: locked with a notice, its file unreadable. The record in
  // memory is `in_memory`, so that a reset that does not replace it shows.
  template <class Record>
  void damage(StoreHandle<Record>& handle, Record in_memory) {
    write_bytes(folder / handle.store().file_name, damaged_file);
    // Filling makes the store count as opened; without it a reset answers that the store is not
    // initialized.
    handle.fill(std::move(in_memory));
    lock_store(handle.store().name);
    add_store_notice(handle.store().name, "decryption failed");
  }

  // After a successful reset: unlocked, no notices, the default record in memory and on disk.
  template <class Record>
  void expect_fresh(StoreHandle<Record>& handle) {
    const std::string_view name = handle.store().name;
    EXPECT_FALSE(is_store_locked(name)) << name;
    EXPECT_THAT(notices_of(name), IsEmpty()) << name;
    EXPECT_TRUE(handle.read([](const Record& record) { return record == Record(); }).value()) << name;
    // Reads the new file back from disk. The lock is checked again afterwards, because a file that
    // failed to open would lock the store once more.
    EXPECT_EQ(open_json_store(handle.store(), folder / handle.store().file_name),
              handle.store().default_record())
        << name;
    EXPECT_FALSE(is_store_locked(name)) << name << " opens from its fresh file";
  }

  // Copies the record out, so that it can be compared after read has returned.
  template <class Record>
  static Record in_memory(StoreHandle<Record>& handle) {
    return handle.read([](const Record& record) { return record; }).value();
  }

  // Goes through the table as a whole, so that a name tied to the wrong store would show too.
  [[nodiscard]] StoreResetResult reset(std::string_view name) { return reset_damaged_store(name, resets); }

  test::TemporaryFolder folder;
  StoreHandle<NoteStore> notes{notes_store, current_reset_data_folder};
  StoreHandle<ContactStore> contacts{contacts_store, current_reset_data_folder};
  StoreHandle<DictionaryStore> dictionary{dictionary_store, current_reset_data_folder};
  StoreHandle<UsageInsightsState> usage_insights{usage_insights_store, current_reset_data_folder};
  StoreHandle<DocumentStore> documents{documents_store, current_reset_data_folder};
  StoreHandle<Settings> settings{settings_store, current_reset_data_folder};
  StoreHandle<SnippetStore> snippets{snippets_store, current_reset_data_folder};
  StoreHandle<TemplateStore> templates{templates_store, current_reset_data_folder};
  StoreHandle<TaskStore> tasks{tasks_store, current_reset_data_folder};
  StoreHandle<StatsStore> stats{stats_store, current_reset_data_folder};
  StoreHandle<CloudHistoryStore> cloud_history{cloud_history_store, current_reset_data_folder};
  StoreHandle<RecordingStore> recordings{recordings_store, current_reset_data_folder};
  RecordingControl recording_control;
  // Must come after the handles and recording_control, which it is built from. It works on these
  // very objects, not on copies: a test changes recording_control later and the reset sees the
  // change.
  StoreResetTable resets =
      store_reset_table({notes, contacts, dictionary, usage_insights, documents, settings, snippets,
                         templates, tasks, stats, cloud_history, recordings, recording_control});
};

TEST_F(DamagedStoreReset, EveryStoreWithoutStoredFilesGetsAFreshFile) {
  // Each record below differs from its default in at least one field, so a reset that replaced
  // only the file would fail the check in memory.
  Settings changed = default_settings();
  changed.display_name = "Ana";
  damage(notes, NoteStore{{Note{1, "", "t", std::nullopt, 1, 1}}, 1, {1}});
  damage(contacts, ContactStore{{ContactEntry{"Ana", std::nullopt, std::nullopt}}});
  damage(dictionary, DictionaryStore{{DictionaryEntry{"Nuvra", {"new bra"}, DictionarySource::Manual}}});
  damage(usage_insights, UsageInsightsState{"2024-05"});
  damage(settings, changed);
  damage(snippets, SnippetStore{{SnippetEntry{"sig", "Best, Ana"}}});
  TaskStore some_tasks;
  some_tasks.lifetime_completed = 3;
  damage(tasks, some_tasks);
  StatsStore some_stats;
  some_stats.lifetime_emails_drafted = 2;
  damage(stats, some_stats);
  CloudHistoryStore some_history;
  some_history.lifetime_actions = 5;
  damage(cloud_history, some_history);

  // documents, templates and recordings are left out; they also own stored files and have tests of
  // their own.
  for (const std::string_view name : {"notes", "contacts", "dictionary", "usage_insights", "settings",
                                      "snippets", "tasks", "stats", "cloud_history"}) {
    EXPECT_TRUE(reset(name)) << name;
  }

  expect_fresh(notes);
  expect_fresh(contacts);
  expect_fresh(dictionary);
  expect_fresh(usage_insights);
  expect_fresh(snippets);
  expect_fresh(tasks);
  expect_fresh(stats);
  expect_fresh(cloud_history);
  // Settings are checked separately: expect_fresh compares with Record(), while their fresh state
  // is default_settings(), and they are opened by a function of their own.
  EXPECT_FALSE(is_store_locked("settings"));
  EXPECT_EQ(in_memory(settings), default_settings());
  EXPECT_EQ(open_settings_store(folder / "settings.json"), default_settings());
}

TEST_F(DamagedStoreReset, ANameThatIsNotLockedOrNoStoreIsRefusedAndNothingChanges) {
  damage(notes, NoteStore{{}, 4, {}});
  // Takes back only the lock. The damaged file and the notice stay, so the refusal rests on the
  // lock alone.
  unlock_store("notes");
  // Being locked is not enough. These three names are locked but have no reset: the identity of a
  // single stored file, a store name in the wrong case, and "keychain".
  lock_store("document/3");
  lock_store("Notes");
  lock_store("keychain");

  // documents and tasks are neither locked nor filled, and they answer "is not locked": the lock
  // is checked before the question whether the store was opened.
  const struct {
    std::string_view name;
    std::string_view error;
  } cases[] = {
      {"notes", "notes is not locked"},   {"documents", "documents is not locked"},
      {"tasks", "tasks is not locked"},   {"document/3", "document/3 cannot be reset"},
      {"Notes", "Notes cannot be reset"}, {"keychain", "keychain cannot be reset"},
  };
  for (const auto& c : cases) {
    const StoreResetResult result = reset(c.name);
    ASSERT_FALSE(result) << c.name;
    EXPECT_EQ(result.error(), c.error);
  }

  // A refusal must leave everything as it was: the file, the record in memory, the notices and the
  // other locks.
  EXPECT_EQ(read_bytes(folder / "canvas.json"), damaged_file);
  EXPECT_EQ(in_memory(notes), (NoteStore{{}, 4, {}}));
  EXPECT_THAT(notices_of("notes"), ElementsAre("decryption failed"));
  EXPECT_TRUE(is_store_locked("document/3"));
}

TEST_F(DamagedStoreReset, RecordingsAreResetOnlyBetweenRecordings) {
  write_bytes(folder / "recordings" / "recording-1700000000.wav", "audio");
  // The identity of one recording, formed from its file name without the extension. A successful
  // reset must release it together with the store.
  lock_store("recording/recording-1700000000");
  RecordingStore some_recordings;
  some_recordings.lifetime_created = 1;
  damage(recordings, some_recordings);

  // Refused before anything is deleted: the audio file and the lock are still there, so the reset
  // can be repeated after the recording.
  recording_control.recording_active = true;
  const StoreResetResult during = reset("recordings");
  ASSERT_FALSE(during);
  EXPECT_EQ(during.error(), "a recording is currently active — stop it before resetting");
  EXPECT_TRUE(std::filesystem::exists(folder / "recordings" / "recording-1700000000.wav"));
  EXPECT_TRUE(is_store_locked("recordings"));

  recording_control.recording_active = false;
  ASSERT_TRUE(reset("recordings"));
  expect_fresh(recordings);
  EXPECT_FALSE(std::filesystem::exists(folder / "recordings" / "recording-1700000000.wav"));
  EXPECT_FALSE(is_store_locked("recording/recording-1700000000"));
}

TEST_F(DamagedStoreReset, AStoreNotYetOpenedIsNotInitialized) {
  // Locked but never filled, so the lock check passes and the missing record is the reason for the
  // refusal. The lock must stay.
  for (const std::string_view name : {"notes", "documents", "settings", "templates"}) {
    lock_store(name);
    const StoreResetResult result = reset(name);
    ASSERT_FALSE(result) << name;
    EXPECT_EQ(result.error(), std::string(name) + " store is not initialized");
    EXPECT_TRUE(is_store_locked(name));
  }
}

TEST_F(DamagedStoreReset, EachResetAnswersItsOwnTextWhenItsStoreIsNotLocked) {
  write_bytes(folder / "templates" / "3.docx", "kept");
  // All are filled, so that the missing lock is the only reason left to refuse.
  documents.fill({});
  templates.fill({});
  settings.fill(default_settings());
  snippets.fill({});
  notes.fill({});

  EXPECT_EQ(reset_documents_store(documents).error(), "documents is not locked");
  EXPECT_EQ(reset_templates_store(templates).error(), "templates is not locked");
  EXPECT_EQ(reset_settings_store(settings).error(), "settings is not locked");
  // Called directly, the resets of snippets and notes leave out the store's name. By way of
  // reset_damaged_store the same state of notes reads "notes is not locked", so that function
  // checks the lock itself before it runs the table's entry.
  EXPECT_EQ(reset_snippets_store(snippets).error(), "store is not locked");
  EXPECT_EQ(resets.at("notes")().error(), "store is not locked");
  EXPECT_EQ(read_bytes(folder / "templates" / "3.docx"), "kept");
  // No fresh file may be written by a refused reset.
  EXPECT_FALSE(std::filesystem::exists(folder / "documents.json"));
}

// The two stores that own a folder of stored files.
struct FileOwner {
  std::string_view store;
  std::string_view folder;
  std::vector<std::string_view> stored;  // deleted by the reset
  std::vector<std::string> identities;   // of the stored files
  std::vector<std::string_view> others;  // left alone
  std::string_view undeletable;          // a folder where a stored file would be
  std::string undeletable_identity;
  std::string unrelated_identity;  // names no file
};

// The others miss the pattern of a stored file in different ways: a temporary name, an extension
// that belongs to the other owner (4.docx, 7.pdf) or a name without a number (x.pdf). "+4.TXT"
// does match and has the identity template/4, so a leading plus and capitals in the extension are
// accepted.
const FileOwner file_owners[] = {
    {"documents",
     "documents",
     {"3.pdf", "7.png"},
     {"document/3", "document/7"},
     {"readme.txt", ".3.pdf.tmp-42-0", "4.docx", "x.pdf"},
     "5.pdf",
     "document/5",
     "document/99"},
    {"templates",
     "templates",
     {"3.docx", "+4.TXT"},
     {"template/3", "template/4"},
     {"readme.md", ".3.docx.tmp-42-0", "7.pdf", "x.txt"},
     "5.txt",
     "template/5",
     "template/99"},
};

class StoredFilesReset : public DamagedStoreReset {
 protected:
  // The counters set here, 2 for documents and 6 for templates, are the ones
  // expect_owner_unchanged looks for; change them together.
  void damage_owner(std::string_view store) {
    if (store == "documents") {
      damage(documents, DocumentStore{{DocumentEntry{3, "Plan", "3.pdf", DocumentKind::Pdf, 1, {}}}, 2, {5}});
    } else {
      damage(templates, TemplateStore{{}, 6, {1, 2}});
    }
  }
  void expect_owner_fresh(std::string_view store) {
    if (store == "documents") {
      expect_fresh(documents);
    } else {
      expect_fresh(templates);
    }
  }
  void expect_owner_unchanged(std::string_view store) {
    if (store == "documents") {
      EXPECT_EQ(in_memory(documents).lifetime_opened, 2u);
    } else {
      EXPECT_EQ(in_memory(templates).lifetime_generated, 6u);
    }
  }

  // Fills the owner's folder and locks the identities of its stored files, as failed loads would.
  std::filesystem::path fill_folder(const FileOwner& owner) {
    const std::filesystem::path stored_folder = folder / owner.folder;
    for (const std::string_view name : owner.stored) write_bytes(stored_folder / name, "stored");
    for (const std::string_view name : owner.others) write_bytes(stored_folder / name, "other");
    for (const std::string& identity : owner.identities) {
      lock_store(identity);
      add_store_notice(identity, "decryption failed");
    }
    // No file has this identity. It shows whether a reset releases just the identities of the
    // files it deleted or every name with the same prefix.
    lock_store(owner.unrelated_identity);
    return stored_folder;
  }
};

TEST_F(StoredFilesReset, DeletesTheStoredFilesReleasesTheirIdentitiesAndLeavesTheRest) {
  // Both owners run in the same data folder; their stored folders, store files and identities do
  // not overlap, so the first leaves nothing that could affect the second.
  for (const FileOwner& owner : file_owners) {
    SCOPED_TRACE(owner.store);
    const std::filesystem::path stored_folder = fill_folder(owner);
    damage_owner(owner.store);

    ASSERT_TRUE(reset(owner.store));

    for (const std::string_view name : owner.stored)
      EXPECT_FALSE(std::filesystem::exists(stored_folder / name));
    for (const std::string_view name : owner.others) EXPECT_EQ(read_bytes(stored_folder / name), "other");
    for (const std::string& identity : owner.identities) {
      EXPECT_FALSE(is_store_locked(identity)) << identity;
      EXPECT_THAT(notices_of(identity), IsEmpty()) << identity;
    }
    EXPECT_TRUE(is_store_locked(owner.unrelated_identity));
    expect_owner_fresh(owner.store);
  }
}

TEST_F(StoredFilesReset, AMissingFolderHoldsNothingToDelete) {
  for (const FileOwner& owner : file_owners) {
    SCOPED_TRACE(owner.store);
    damage_owner(owner.store);
    ASSERT_TRUE(reset(owner.store));
    expect_owner_fresh(owner.store);
    // The reset must not create the folder either.
    EXPECT_FALSE(std::filesystem::exists(folder / owner.folder));
  }
}

TEST_F(StoredFilesReset, AFileThatCannotBeDeletedKeepsTheStoreLockedAndTheOthersAreDeletedAllTheSame) {
  // The error of deleting a folder as if it were a file. Its text is built the same way as the
  // reset's, so the test does not fix the system's wording.
  const std::string error = os_error_text(std::make_error_code(std::errc::is_a_directory));
  for (const FileOwner& owner : file_owners) {
    SCOPED_TRACE(owner.store);
    const std::filesystem::path stored_folder = fill_folder(owner);
    // Makes a folder with content under a stored file's name, such as 5.pdf/inside. It can be
    // removed neither as a file nor as an empty folder, and this holds for root too.
    write_bytes(stored_folder / owner.undeletable / "inside", "x");
    lock_store(owner.undeletable_identity);
    damage_owner(owner.store);

    const StoreResetResult result = reset(owner.store);

    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), error);
    EXPECT_TRUE(is_store_locked(owner.store));
    // The old notice stays and the reason for the failed cleanup is added after it.
    EXPECT_THAT(notices_of(owner.store), ElementsAre("decryption failed", "reset cleanup failed: " + error));
    // The store's own file is replaced only once the cleanup has succeeded. After a failure the
    // file, the lock and the record in memory are therefore as before, and the reset can be tried
    // again.
    EXPECT_EQ(read_bytes(folder / (std::string(owner.store) + ".json")), damaged_file);
    expect_owner_unchanged(owner.store);
    for (const std::string_view name : owner.stored)
      EXPECT_FALSE(std::filesystem::exists(stored_folder / name));
    // These files are gone, so their identities are released although the reset as a whole failed;
    // the one that could not be deleted stays locked.
    for (const std::string& identity : owner.identities) EXPECT_FALSE(is_store_locked(identity)) << identity;
    EXPECT_TRUE(is_store_locked(owner.undeletable_identity));
    EXPECT_TRUE(std::filesystem::exists(stored_folder / owner.undeletable / "inside"));

    // Once the obstacle is gone the user's retry goes through.
    std::filesystem::remove_all(stored_folder / owner.undeletable);
    // The retry finds the other stored files already deleted, which is no error. expect_fresh then
    // also requires both notices to be gone.
    ASSERT_TRUE(reset(owner.store));
    expect_owner_fresh(owner.store);
  }
}

TEST_F(StoredFilesReset, AFolderThatCannotBeListedKeepsTheStoreLocked) {
  // Differs from a missing folder, which holds nothing to delete. Here the listing itself fails
  // with not_a_directory, and the reset stops before it touches the store's file.
  write_bytes(folder / "documents", "a file where the folder should be");
  damage_owner("documents");

  const StoreResetResult result = reset("documents");

  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), os_error_text(std::make_error_code(std::errc::not_a_directory)));
  EXPECT_TRUE(is_store_locked("documents"));
  EXPECT_THAT(notices_of("documents"),
              ElementsAre("decryption failed", "reset cleanup failed: " + result.error()));
  EXPECT_EQ(read_bytes(folder / "documents.json"), damaged_file);
}

}  // namespace
}  // namespace nuvra
