/*
 * Covers the three ways out of a storage problem: writing a store again after a failed save,
 * resetting one locked store, and deleting all local data after a keychain issue. The tests bring
 * the problem about with real files in a temporary folder and with notices and locks, which live
 * in process-wide sets and are therefore cleared around each test. The commands' answers are
 * compared as text, and then the files, the notices, the locks and the fake credential store are
 * checked for what changed and what had to stay.
 */
#include "app/commands/storage_issue_commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/program/data_key_decision.h"
#include "core/records/settings_store.h"
#include "core/storage/store_inventory.h"
#include "core/stores/store_status.h"
#include "core/tests/crypto/test_data_key.h"
#include "core/tests/stores/store_notices.h"
#include "core/tests/support/temporary_folder.h"
#include "platform/fake/fake_credential_store.h"

namespace nuvra {
namespace {

using test::FakeCredentialStore;
using test::notices_of;
using test::read_bytes;
using test::write_bytes;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The handles are built before SetUp runs, so they are given the function below and not a path. It
// returns whatever folder the running test has put here.
std::filesystem::path issue_data_folder;
std::filesystem::path current_issue_data_folder() { return issue_data_folder; }

// The names of the twelve stores, and two that have no handle here: "keychain" and "document/3". A
// test that touches another name has to clear it itself, or its notices leak into later tests.
const std::vector<std::string> issue_names = {
    "notes",     "tasks",      "stats",      "contacts",      "snippets",       "settings", "documents",
    "templates", "dictionary", "recordings", "cloud_history", "usage_insights", "keychain", "document/3",
};

constexpr std::string_view sealed = "NVE\x01 sealed with a lost key";
const std::string lost_key_notice = "encryption key missing (existing data may depend on it)";
// Compared in full, dash included, so a change to the wording of this refusal has to be made here
// too.
const std::string unreachable_refusal =
    "the credential store could not be reached \u2014 nothing was deleted; try again after restarting Nuvra";

// The answer's JSON text, or its rejection's text, marked so that neither passes for the other.
std::string answer_of(const CommandAnswer& answer) {
  return answer ? *answer : "(rejected) " + answer.error().text;
}
std::string rejection_of(const CommandAnswer& answer) {
  return answer ? "(answered) " + *answer : answer.error().text;
}

// The twelve stores' handles over a fresh data folder, none filled, every name they and the tests
// use clean in the process-wide locked and notice sets before and after each test.
class StorageIssueCommands : public ::testing::Test {
 protected:
  // The key is needed before a store can be saved, and the folder before a handle asks for its
  // path. Clearing here as well as in TearDown guards against locks and notices left by other
  // tests in the same process.
  void SetUp() override {
    test::install_test_data_key();
    issue_data_folder = folder.path();
    clear_status();
  }
  void TearDown() override { clear_status(); }

  static void clear_status() {
    for (const std::string& name : issue_names) {
      unlock_store(name);
      clear_store_notices(name);
    }
  }

  // Saving the settings is handed over as a callback of its own beside the stores; here it is
  // simply the handle's persist.
  [[nodiscard]] CommandAnswer retry(std::string_view store) {
    return retry_storage_issue(
        stores, [this] { return stores.settings.persist(); }, store);
  }

  // Puts a folder where the store's file goes, so that its saves fail at the rename.
  template <class Record>
  void block_writes(const StoreHandle<Record>& handle) const {
    // The file inside matters as well as the folder: a file cannot be renamed over a folder, least
    // of all one with something in it.
    write_bytes(folder / handle.store().file_name / "in-the-way", "");
  }
  template <class Record>
  void unblock_writes(const StoreHandle<Record>& handle) const {
    // The blocking folder is not empty, so a plain remove would fail.
    std::filesystem::remove_all(folder / handle.store().file_name);
  }

  // A failed write, a retry while it still fails, and a retry once it works again.
  template <class Record>
  void expect_retry_recovers(StoreHandle<Record>& handle, std::string_view failure_text = {}) {
    // An ASSERT in this helper leaves only the helper, so a store that fails does not keep the
    // calling test from going on to the next one.
    const std::string_view name = handle.store().name;
    SCOPED_TRACE(name);
    handle.fill(handle.store().default_record());
    block_writes(handle);
    const auto failed = handle.persist();
    ASSERT_FALSE(failed);
    ASSERT_TRUE(has_pending_write_failure(name));
    // Kept to compare with after the second failure: a retry that fails must neither add a notice
    // nor drop the one that is there.
    const std::vector<std::string> notices = notices_of(name);

    const CommandAnswer again = retry(name);
    // By default the rejection repeats the text of the failed save. A caller passes failure_text
    // for a store whose retry answers with a text of its own.
    EXPECT_EQ(rejection_of(again), failure_text.empty() ? failed.error().text : std::string(failure_text));
    EXPECT_EQ(notices_of(name), notices);

    unblock_writes(handle);
    EXPECT_EQ(answer_of(retry(name)), "null");
    EXPECT_THAT(notices_of(name), IsEmpty());
    // The file is read back because an answer of null and an empty notice list would not prove
    // that anything was written.
    EXPECT_EQ(open_json_store(handle.store(), folder / handle.store().file_name),
              handle.store().default_record());
  }

  // Declared first so that it is destroyed last, after the handles that save into it.
  test::TemporaryFolder folder;
  FakeCredentialStore credentials;
  StoreHandle<NoteStore> notes{notes_store, current_issue_data_folder};
  StoreHandle<ContactStore> contacts{contacts_store, current_issue_data_folder};
  StoreHandle<DictionaryStore> dictionary{dictionary_store, current_issue_data_folder};
  StoreHandle<UsageInsightsState> usage_insights{usage_insights_store, current_issue_data_folder};
  StoreHandle<DocumentStore> documents{documents_store, current_issue_data_folder};
  StoreHandle<Settings> settings{settings_store, current_issue_data_folder};
  StoreHandle<SnippetStore> snippets{snippets_store, current_issue_data_folder};
  StoreHandle<TemplateStore> templates{templates_store, current_issue_data_folder};
  StoreHandle<TaskStore> tasks{tasks_store, current_issue_data_folder};
  StoreHandle<StatsStore> stats{stats_store, current_issue_data_folder};
  StoreHandle<CloudHistoryStore> cloud_history{cloud_history_store, current_issue_data_folder};
  StoreHandle<RecordingStore> recordings{recordings_store, current_issue_data_folder};
  RecordingControl recording_control;
  // Has to come after the handles and the recording control, since members are initialised in the
  // order of their declaration and this is built from all of them.
  ResettableStores stores{notes,         contacts,   dictionary,       usage_insights, documents,
                          settings,      snippets,   templates,        tasks,          stats,
                          cloud_history, recordings, recording_control};
};

TEST_F(StorageIssueCommands, EveryStoreOfTheTableIsWrittenAgainAfterAFailedWrite) {
  expect_retry_recovers(notes);
  expect_retry_recovers(tasks);
  expect_retry_recovers(stats);
  expect_retry_recovers(contacts);
  expect_retry_recovers(snippets);
  expect_retry_recovers(settings);
  expect_retry_recovers(documents);
  expect_retry_recovers(templates);
  expect_retry_recovers(dictionary);
  // The one store here whose retry hides the cause of the failure behind a fixed text.
  expect_retry_recovers(recordings, "recordings save failed");
  expect_retry_recovers(cloud_history);
  expect_retry_recovers(usage_insights);
}

TEST_F(StorageIssueCommands, ARetryWritesTheChangesMadeSinceTheFailedWrite) {
  notes.fill(NoteStore{});
  block_writes(notes);
  // An update whose save fails answers false but keeps its change in memory. The second one
  // therefore adds to a record that already holds the first note, and neither has reached the
  // disk.
  ASSERT_FALSE(notes.update([](NoteStore& store) { store.notes.push_back(Note{0, "", "first", {}, 1, 1}); }));
  ASSERT_FALSE(notes.update([](NoteStore& store) {
    store.notes.push_back(Note{1, "", "second", {}, 2, 2});
  }));
  unblock_writes(notes);

  // A retry saves the whole record as it is now, so one retry brings both notes to disk and clears
  // the notices of both failures.
  EXPECT_EQ(answer_of(retry("notes")), "null");
  EXPECT_EQ(open_json_store(notes_store, folder / "canvas.json").notes.size(), 2u);
  EXPECT_THAT(notices_of("notes"), IsEmpty());
}

TEST_F(StorageIssueCommands, ARetryIsRefusedWithoutAPendingWriteFailureOrAStoreToWrite) {
  // Each name is set up to fail for a different reason. "keychain" and "contacts" have notices
  // that are no write failures, "settings" has one but is locked, "document/3" has one but is no
  // store a retry can write, and "tasks" and "recordings" have one while their handles are
  // unfilled. "notes" has no notice at all.
  add_store_notice("keychain", lost_key_notice);
  lock_store("settings");
  add_store_notice("settings", "write failed: storage full");
  add_store_notice("contacts", "could not parse stored data: x");
  add_store_notice("document/3", "write failed: storage full");
  add_store_notice("tasks", "write failed: storage full");
  add_store_notice("recordings", "write failed: storage full");

  const struct {
    std::string_view store;
    std::string_view rejection;
  } cases[] = {
      {"keychain", "keychain has no retryable write failure"},
      {"settings", "settings has no retryable write failure"},  // locked: only a reset helps
      {"contacts", "contacts has no retryable write failure"},
      {"notes", "notes has no retryable write failure"},
      {"document/3", "document/3 cannot be retried"},
      {"tasks", "tasks store is not initialized"},
      {"recordings", "recordings store is not initialized"},
  };
  for (const auto& c : cases) EXPECT_EQ(rejection_of(retry(c.store)), c.rejection) << c.store;
  // A refused retry leaves the notice standing, so the problem stays listed.
  EXPECT_THAT(notices_of("tasks"), ElementsAre("write failed: storage full"));
}

TEST_F(StorageIssueCommands, AResetReplacesOnlyALockedStore) {
  // This is the file of the notes store. It gets bytes that cannot be read as a record, so that
  // the default record found at the end can only have come from the reset.
  write_bytes(folder / "canvas.json", sealed);
  notes.fill(NoteStore{{Note{0, "", "unreadable", {}, 1, 1}}, 1, {}});
  lock_store("notes");
  add_store_notice("notes", "no encryption key available");
  // Locked on purpose: the refusal below must come from there being no reset for this name and not
  // from a missing lock, which is what "tasks" is refused for.
  lock_store("keychain");

  EXPECT_EQ(rejection_of(reset_storage_issue(store_reset_table(stores), "tasks")), "tasks is not locked");
  EXPECT_EQ(rejection_of(reset_storage_issue(store_reset_table(stores), "keychain")),
            "keychain cannot be reset");
  EXPECT_EQ(answer_of(reset_storage_issue(store_reset_table(stores), "notes")), "null");
  EXPECT_FALSE(is_store_locked("notes"));
  EXPECT_THAT(notices_of("notes"), IsEmpty());
  // The reset replaces the file as well as lifting the lock and clearing the notices, so the next
  // start can open the store.
  EXPECT_EQ(open_json_store(notes_store, folder / "canvas.json"), notes_store.default_record());
}

// Tests the deletion of everything, which works on the credential store and the folder path and is
// given none of the handles. The fixture adds a folder full of user data and other files, and one
// check for each outcome: all user data gone, or nothing touched.
class ResetAllLocalData : public StorageIssueCommands {
 protected:
  // Everything a start with a lost key finds: every store file and stored file sealed, and the files
  // that are no user data.
  void fill_data_folder() {
    for (const std::filesystem::path& path : store_file_paths(folder.path())) write_bytes(path, sealed);
    // The length 8 is needed because the mark begins and ends with a null byte. Without it the
    // string would stop at the first one and be empty.
    write_bytes(folder / "documents" / "12.pdf", std::string("\0NVERAW\0", 8) + "sealed");
    // Not a stored document, but it has to go with the rest, since the folder itself is expected
    // to be gone.
    write_bytes(folder / "documents" / "readme.txt", "not a document");
    write_bytes(folder / "templates" / "3.docx", "PK");
    write_bytes(folder / "recordings" / "recording-1700000000.wav", "RIFF");
    write_bytes(folder / "models" / "ggml-small.bin", "model");
    write_bytes(folder / "models" / "ggml-base.bin.part", "half a model");
    write_bytes(folder / "diagnostics" / "install_id", "id");
    write_bytes(folder / "diagnostics" / "pending" / "1.json", "{}");
    write_bytes(folder / "llm-worker.log", "log");
  }

  // symlink_status looks at the path itself and does not follow a link, so a link left behind
  // would count as existing even if its target were gone. Models, diagnostics and the log are no
  // user data and must keep their contents.
  void expect_only_kept_files_left() const {
    for (const std::filesystem::path& path : store_file_paths(folder.path())) {
      EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path))) << path;
    }
    for (const std::string_view name : {"documents", "templates", "recordings"}) {
      EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(folder / name))) << name;
    }
    EXPECT_EQ(read_bytes(folder / "models" / "ggml-small.bin"), "model");
    EXPECT_EQ(read_bytes(folder / "models" / "ggml-base.bin.part"), "half a model");
    EXPECT_EQ(read_bytes(folder / "diagnostics" / "install_id"), "id");
    EXPECT_EQ(read_bytes(folder / "diagnostics" / "pending" / "1.json"), "{}");
    EXPECT_EQ(read_bytes(folder / "llm-worker.log"), "log");
  }

  void expect_nothing_deleted() const {
    // Compares contents and not just existence, so a store file that was emptied or replaced would
    // be noticed.
    for (const std::filesystem::path& path : store_file_paths(folder.path()))
      EXPECT_EQ(read_bytes(path), sealed);
    EXPECT_TRUE(std::filesystem::exists(folder / "documents" / "12.pdf"));
    EXPECT_TRUE(std::filesystem::exists(folder / "recordings" / "recording-1700000000.wav"));
  }

  [[nodiscard]] CommandAnswer reset_all() { return reset_all_local_data(credentials, folder.path()); }
  CredentialAddress key_address = data_key_credential_address();
};

TEST_F(ResetAllLocalData, AfterALostKeyDeletesTheDataAndTheNextStartMakesANewKey) {
  fill_data_folder();
  add_store_notice("keychain", lost_key_notice);
  lock_store("notes");

  EXPECT_EQ(answer_of(reset_all()), "null");

  expect_only_kept_files_left();
  EXPECT_EQ(credentials.delete_calls(), 1u);  // there was none: no such entry counts as deleted
  // What the running process holds stays as it was.
  EXPECT_THAT(notices_of("keychain"), ElementsAre(lost_key_notice));
  EXPECT_TRUE(is_store_locked("notes"));

  // Runs the start-up decision on the emptied folder. With no store file left that depends on the
  // lost key, it succeeds and stores a new key at the usual address.
  const auto next_start = decide_data_key(credentials, folder.path());
  EXPECT_TRUE(next_start);
  EXPECT_TRUE(credentials.stored(key_address));
}

TEST_F(ResetAllLocalData, AfterAMalformedKeyDeletesItToo) {
  fill_data_folder();
  // Unlike a lost key, a malformed one is still in the credential store and would be found again
  // at the next start, so the reset has to remove it too.
  credentials.put(key_address, "not a key");
  add_store_notice("keychain", "stored key is malformed");

  EXPECT_EQ(answer_of(reset_all()), "null");

  expect_only_kept_files_left();
  EXPECT_FALSE(credentials.stored(key_address));
}

TEST_F(ResetAllLocalData, DeletesNothingWithoutAKeychainIssueOrWhileTheKeyMayStillBeStored) {
  fill_data_folder();
  credentials.put(key_address, "kept");
  // Two notices that must not open the way to a full reset: one for another store, and one with
  // the right text under a name that merely begins with "keychain".
  add_store_notice("notes", "write failed: storage full");
  add_store_notice("keychain-like", "stored key is malformed");
  EXPECT_EQ(rejection_of(reset_all()), "no active keychain issue to reset");
  // This name is not in issue_names, so the fixture would not clear it.
  clear_store_notices("keychain-like");

  // These notices say that the credential store could not be asked, so the key may still be there
  // and the data still readable. Deletion is refused for either notice and for both together.
  for (const std::vector<std::string_view>& notices :
       {std::vector<std::string_view>{"temporarily unavailable"},
        {"unreachable at startup"},
        {"temporarily unavailable", "unreachable at startup"}}) {
    // Without this, a round would also see the notices of the rounds before it.
    clear_store_notices("keychain");
    for (const std::string_view notice : notices) add_store_notice("keychain", notice);
    EXPECT_EQ(rejection_of(reset_all()), unreachable_refusal);
  }

  expect_nothing_deleted();
  EXPECT_EQ(credentials.stored(key_address), "kept");
  // Zero calls, so the key was not even tried; a key that merely survived a failed deletion would
  // not pass.
  EXPECT_EQ(credentials.delete_calls(), 0u);
}

TEST_F(ResetAllLocalData, LinksAreRemovedWithoutFollowingThem) {
  // Stands for a place outside the data folder. A link to a folder and a link to a file are both
  // tried, as deleting a folder with its contents could reach through the first.
  test::TemporaryFolder outside;
  write_bytes(outside / "documents" / "12.pdf", "%PDF elsewhere");
  write_bytes(outside / "canvas.json", sealed);
  std::filesystem::create_directory_symlink(outside / "documents", folder / "documents");
  std::filesystem::create_symlink(outside / "canvas.json", folder / "canvas.json");
  add_store_notice("keychain", lost_key_notice);

  EXPECT_EQ(answer_of(reset_all()), "null");

  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(folder / "documents")));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(folder / "canvas.json")));
  EXPECT_EQ(read_bytes(outside / "documents" / "12.pdf"), "%PDF elsewhere");
  EXPECT_EQ(read_bytes(outside / "canvas.json"), sealed);
}

TEST_F(ResetAllLocalData, KeepsTheCredentialWhenTheDataFolderCannotBeCheckedAfterwards) {
  fill_data_folder();
  credentials.put(key_address, "not a key");
  add_store_notice("keychain", "stored key is malformed");
  // The file has to go first, because a folder of the same name is put in its place.
  std::filesystem::remove(folder / "todos.json");
  write_bytes(folder / "todos.json" / "in-the-way", "");  // a folder that is no store file

  // The rejection is the system's own text for reading a folder as a file, so it is built from the
  // error code and not written out.
  EXPECT_EQ(rejection_of(reset_all()), os_error_text(std::make_error_code(std::errc::is_a_directory)));

  EXPECT_EQ(credentials.stored(key_address), "not a key");
  // The credential comes last: the store files are deleted, the folder is checked, and only then
  // is the key removed. Here the check fails, so canvas.json is already gone while the key is
  // still stored.
  EXPECT_EQ(credentials.delete_calls(), 0u);
  EXPECT_FALSE(std::filesystem::exists(folder / "canvas.json"));
}

TEST_F(ResetAllLocalData, ACredentialThatCannotBeDeletedAnswersTheCredentialStoresText) {
  for (const CredentialError::Kind kind :
       {CredentialError::Kind::Failed, CredentialError::Kind::Unreachable}) {
    // Filled again in each round, because the data is deleted before the credential is tried and
    // the first round leaves the folder without it.
    fill_data_folder();
    credentials.put(key_address, "not a key");
    credentials.fail_deletes(CredentialError{kind, "the keyring is locked"});
    add_store_notice("keychain", "stored key is malformed");

    // Both kinds of error pass the credential store's text on unchanged, with no wording of their
    // own for an unreachable store.
    EXPECT_EQ(rejection_of(reset_all()), "the keyring is locked");
    EXPECT_EQ(credentials.stored(key_address), "not a key");
  }
}

}  // namespace
}  // namespace nuvra
