/*
 * Checks encrypted stores, whose files hold just an envelope that begins with the bytes NVE and a
 * version byte. A save is refused while the store is locked; otherwise it seals the content for
 * the store's name and writes the result. A load returns decrypted content, hands back a file
 * without the magic as legacy plaintext, or locks the store when the file cannot be read or
 * opened. Locks and notices are kept per store name across calls, so a later save acts on what an
 * earlier load found, and a successful save clears the notices. Injected file and random-source
 * failures drive the error paths.
 */
#include "core/storage/encrypted_store_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/crypto/envelope.h"
#include "core/stores/store_status.h"
#include "core/tests/crypto/envelope_failure_text.h"
#include "core/tests/crypto/failing_random_source.h"
#include "core/tests/crypto/test_data_key.h"
#include "core/tests/storage/failing_file_operations.h"
#include "core/tests/stores/store_notices.h"
#include "core/tests/support/temporary_folder.h"

namespace nuvra {
namespace {

using test::FailingFileOperations;
using test::notices_of;
using test::read_bytes;
using test::TemporaryFolder;
using test::write_bytes;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Step = FailingFileOperations::Step;

using test::authentication_text;

// The locked and notice sets are process-wide: every test uses store names of its own.
std::string sealed(std::string_view identity, std::string_view plaintext) {
  // Installing the key again after SetUp is fine here, and the call returns the key to seal with.
  // The identity is a parameter so that a test can make a valid envelope that belongs to a
  // different store.
  const auto envelope = seal_envelope(test::install_test_data_key(), identity, as_byte_view(plaintext));
  return std::string(as_text_view(envelope.value()));
}

class EncryptedStoreFile : public ::testing::Test {
 protected:
  void SetUp() override { test::install_test_data_key(); }
  TemporaryFolder folder;
};

TEST_F(EncryptedStoreFile, SavedStoreLoadsBackDecrypted) {
  const auto path = folder / "canvas.json";
  ASSERT_TRUE(save_store_encrypted(path, "esf-roundtrip", as_byte_view(R"({"items": []})")));

  // The envelope starts at the first byte, with no header before it as raw files have.
  EXPECT_TRUE(read_bytes(path).starts_with("NVE\x01"));
  const LoadedStore loaded = load_encrypted_store(path, "esf-roundtrip");
  EXPECT_EQ(loaded.status, StoreLoadStatus::Decrypted);
  EXPECT_EQ(as_text_view(loaded.content), R"({"items": []})");
  EXPECT_EQ(is_encrypted_store_file(path), true);
}

TEST_F(EncryptedStoreFile, SaveOfALockedStoreLeavesTheFileByteForByteAndAddsNoNotice) {
  const auto path = folder / "canvas.json";
  write_bytes(path, "NVE\x01 whatever was there");
  lock_store("esf-locked");

  // The refusal is reported only through the returned error. The file's bytes need not form a
  // valid envelope, since the save must not replace them whatever they are.
  const auto saved = save_store_encrypted(path, "esf-locked", as_byte_view("{}"));

  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error().kind, StoreError::Locked);
  EXPECT_EQ(saved.error().text, "esf-locked is locked pending storage-key resolution");
  EXPECT_EQ(read_bytes(path), "NVE\x01 whatever was there");
  EXPECT_THAT(notices_of("esf-locked"), IsEmpty());
}

TEST_F(EncryptedStoreFile, SealFailureIsANoticeAndWritesNothing) {
  const auto path = folder / "canvas.json";
  // Sealing needs a random nonce and comes before the file is written, so this failure leaves no
  // file behind. The notice adds "encrypt failed: " to the text that the returned error carries
  // alone.
  test::FailingRandomSource no_random;
  const auto saved =
      save_store_encrypted(path, "esf-seal", as_byte_view("{}"), system_file_operations(), no_random);
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error().text, "could not generate a random nonce");
  EXPECT_THAT(notices_of("esf-seal"), ElementsAre("encrypt failed: could not generate a random nonce"));
  EXPECT_FALSE(std::filesystem::exists(path));
}

// The write fails at each step in turn: the previous file still opens to its old record, and the
// store carries exactly one notice, worded by the cause of the latest failure.
TEST_F(EncryptedStoreFile, AFailedWriteKeepsThePreviousFileAndRecordsItsCause) {
  // The cases share one store name and one file, so each failure has to replace the notice of the
  // one before it instead of adding another. Three causes have a short wording of their own, while
  // the input/output error shows the system's message and number.
  const struct {
    Step step;
    std::errc error;
    std::string notice;
  } cases[] = {
      {Step::Open, std::errc::permission_denied, "write failed: permission denied"},
      {Step::Write, std::errc::no_space_on_device, "write failed: storage full"},
      {Step::Flush, std::errc::io_error, "write failed: Input/output error (os error 5)"},
      {Step::Rename, std::errc::read_only_file_system, "write failed: read-only filesystem"},
  };
  const auto path = folder / "todos.json";
  ASSERT_TRUE(save_store_encrypted(path, "esf-faults", as_byte_view("old record")));
  for (const auto& failure : cases) {
    SCOPED_TRACE(failure.notice);
    FailingFileOperations files(failure.step, failure.error);

    const auto saved = save_store_encrypted(path, "esf-faults", as_byte_view("new record"), files);

    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().kind, StoreError::WriteFailed);
    EXPECT_THAT(notices_of("esf-faults"), ElementsAre(failure.notice));
    // Reads through the normal file operations, not the failing ones, so it shows what is really
    // on disk after the failure.
    const LoadedStore loaded = load_encrypted_store(path, "esf-faults");
    ASSERT_EQ(loaded.status, StoreLoadStatus::Decrypted);
    EXPECT_EQ(as_text_view(loaded.content), "old record");
    // Checked after a successful load on purpose: reading the old record back does not settle the
    // failed write. Only the save after the loop does.
    EXPECT_TRUE(has_pending_write_failure("esf-faults"));
  }

  ASSERT_TRUE(save_store_encrypted(path, "esf-faults", as_byte_view("new record")));
  EXPECT_THAT(notices_of("esf-faults"), IsEmpty());
  EXPECT_FALSE(has_pending_write_failure("esf-faults"));
}

TEST_F(EncryptedStoreFile, SuccessfulSaveAlsoClearsLoadNotices) {
  // Stands for a notice left by a load, with no failed write behind it. The save clears it too,
  // because the file has now been replaced by a good one.
  add_store_notice("esf-clear", "ciphertext truncated");
  ASSERT_TRUE(save_store_encrypted(folder / "a.json", "esf-clear", as_byte_view("{}")));
  EXPECT_THAT(notices_of("esf-clear"), IsEmpty());
}

TEST_F(EncryptedStoreFile, MissingAndPlainFiles) {
  EXPECT_EQ(load_encrypted_store(folder / "none.json", "esf-missing").status, StoreLoadStatus::Missing);

  // "NV" is one byte short of the three-byte magic, so it must count as plain text and not as a
  // damaged envelope. All samples use the same store name, so a lock or notice caused by one of
  // them would still show after the loop.
  for (const std::string plain : {"{}", "", "NV", R"({"items": [1]})"}) {
    write_bytes(folder / "plain.json", plain);
    const LoadedStore loaded = load_encrypted_store(folder / "plain.json", "esf-plain");
    EXPECT_EQ(loaded.status, StoreLoadStatus::LegacyPlaintext) << plain;
    EXPECT_EQ(as_text_view(loaded.content), plain);
  }
  EXPECT_FALSE(is_store_locked("esf-plain"));
  EXPECT_THAT(notices_of("esf-plain"), IsEmpty());
}

// A file with the magic that cannot be opened locks the store with the envelope's own text.
TEST_F(EncryptedStoreFile, RefusedEnvelopesLockTheStore) {
  // "NVE" has the whole magic but no version byte. The version 2 sample is 4 + 40 = 44 bytes long,
  // so its version is what gets it refused. The short one has version 1 but only 24 bytes, and is
  // reported as an authentication failure, not as truncated. The last is a valid envelope sealed
  // for "tasks", which must not open under another store's name.
  const struct {
    std::string name;
    std::string bytes;
    std::string notice;
  } cases[] = {
      {"esf-nve", "NVE", "ciphertext truncated"},
      {"esf-v2", std::string("NVE\x02", 4) + std::string(40, 'x'), "unsupported format version 2"},
      {"esf-short", std::string("NVE\x01", 4) + std::string(20, 'x'), authentication_text},
      {"esf-other-store", sealed("tasks", "{}"), authentication_text},
  };
  // The file is overwritten for each case, but the store names differ, because a lock or notice
  // from one case would otherwise carry over into the next.
  for (const auto& refused : cases) {
    SCOPED_TRACE(refused.name);
    write_bytes(folder / "canvas.json", refused.bytes);

    const LoadedStore loaded = load_encrypted_store(folder / "canvas.json", refused.name);

    EXPECT_EQ(loaded.status, StoreLoadStatus::Locked);
    EXPECT_TRUE(is_store_locked(refused.name));
    EXPECT_THAT(notices_of(refused.name), ElementsAre(refused.notice));
  }
}

TEST_F(EncryptedStoreFile, AFileThatCannotBeReadLocksTheStore) {
  // The envelope is valid for this very store, so the lock can only come from the failed read.
  // Locking keeps a later save from overwriting content that was not seen.
  write_bytes(folder / "canvas.json", sealed("esf-unreadable", "{}"));
  FailingFileOperations files(Step::Read, std::errc::permission_denied);

  const LoadedStore loaded = load_encrypted_store(folder / "canvas.json", "esf-unreadable", files);

  EXPECT_EQ(loaded.status, StoreLoadStatus::Locked);
  EXPECT_TRUE(is_store_locked("esf-unreadable"));
  // Read failures show the system's wording with its number, whereas a save refused for the same
  // cause says "permission denied" in lower case.
  EXPECT_THAT(notices_of("esf-unreadable"), ElementsAre("read failed: Permission denied (os error 13)"));
}

TEST_F(EncryptedStoreFile, IsEncryptedStoreFileLooksAtTheMagicOnly) {
  // Comparing with false also requires that there is an answer: a missing file is a definite no,
  // while the folder at the end gives no value at all.
  EXPECT_EQ(is_encrypted_store_file(folder / "none"), false);
  write_bytes(folder / "f", "NV");
  EXPECT_EQ(is_encrypted_store_file(folder / "f"), false);
  write_bytes(folder / "f", "NVE");
  EXPECT_EQ(is_encrypted_store_file(folder / "f"), true);
  // The version byte plays no part, so a file of an unknown version is still recognised as
  // encrypted; refusing it is left to the load.
  write_bytes(folder / "f", "NVE\x07 any version");
  EXPECT_EQ(is_encrypted_store_file(folder / "f"), true);
  // The magic counts only at the very start; here it stands two bytes in.
  write_bytes(folder / "f", "{\"NVE\"}");
  EXPECT_EQ(is_encrypted_store_file(folder / "f"), false);
  EXPECT_FALSE(is_encrypted_store_file(folder.path()).has_value());  // a folder cannot be read
}

// Without a key installed (a fresh process: the key cell is write-once).
TEST(EncryptedStoreFileDeathTest, WithoutAKeySavesFailAndEncryptedFilesLock) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TemporaryFolder folder;
  // Only the magic and version matter in this file: without a key the load stops before it could
  // tell whether the rest is a real envelope.
  write_bytes(folder / "canvas.json", "NVE\x01 sealed by an earlier run");
  // The child has its own lock and notice sets, so plain names such as "tasks" cannot clash with
  // other tests. The failed save words its notice differently from its error, and both texts are
  // checked.
  EXPECT_EXIT(
      {
        const auto saved = save_store_encrypted(folder / "todos.json", "tasks", as_byte_view("{}"));
        const LoadedStore loaded = load_encrypted_store(folder / "canvas.json", "notes");
        const bool ok = !saved && saved.error().text == "no encryption key available" &&
                        notices_of("tasks") ==
                            std::vector<std::string>{"encryption key unavailable — change not persisted"} &&
                        !std::filesystem::exists(folder / "todos.json") &&
                        loaded.status == StoreLoadStatus::Locked && is_store_locked("notes") &&
                        notices_of("notes") == std::vector<std::string>{"no encryption key available"};
        std::filesystem::remove_all(folder.path());  // the child ends without destructors
        std::_Exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace nuvra
