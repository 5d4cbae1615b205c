/*
 * Checks raw files, such as documents, that are stored as an 8-byte header followed by an envelope
 * sealed for an identity. A load decrypts such a file, or encrypts a plain one in place and still
 * returns its content. Whether a plain file is acceptable depends on the caller's expect_encrypted
 * argument. Failures show in three places that the tests compare: the returned status, the notices
 * kept for the identity, and the lock that makes later saves for that identity fail. Disk errors
 * are injected through FailingFileOperations, and the case without a key runs in a child process.
 */
#include "core/storage/encrypted_raw_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/json/strict_json.h"
#include "core/storage/storage_format.h"
#include "core/stores/store_status.h"
#include "core/tests/crypto/envelope_failure_text.h"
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

// The length is given because the header begins and ends with a zero byte; without it the string
// would stop at the first one and be empty.
const std::string header("\0NVERAW\0", 8);
using test::authentication_text;

std::string text_of(const LoadedRawFile& loaded) { return std::string(as_text_view(loaded.content)); }

// Identities are made unique per test: the locked and notice sets are process-wide.
class EncryptedRawFile : public ::testing::Test {
 protected:
  void SetUp() override { test::install_test_data_key(); }
  // Puts the running test's name into the identity, so id "3" in two tests gives two identities,
  // and a lock or notice left by one does not reach the other.
  std::string identity(std::string_view id) const {
    return "document/" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
           std::string(id);
  }
  TemporaryFolder folder;
  // Declared after folder because its initializer uses it. The documents folder is not created
  // here, so saving to this path also relies on missing parents being made.
  std::filesystem::path path = folder / "documents" / "3.pdf";
};

TEST_F(EncryptedRawFile, SavedFileIsTheHeaderAndTheEnvelopeAndLoadsBack) {
  ASSERT_TRUE(save_raw_file(path, identity("3"), as_byte_view("%PDF-1.7 content")));
  const std::string stored = read_bytes(path);
  // The 8 header bytes, 32 bytes that the envelope adds, and the 16 bytes of plaintext make 56.
  EXPECT_EQ(stored.size(), 8 + 32 + 16u);
  EXPECT_TRUE(stored.starts_with(header + "NVE\x01"));
  EXPECT_EQ(is_encrypted_raw_file(path), true);

  const LoadedRawFile loaded = load_raw_file(path, identity("3"), true);
  EXPECT_EQ(loaded.status, RawFileLoadStatus::Decrypted);
  EXPECT_EQ(text_of(loaded), "%PDF-1.7 content");
}

TEST_F(EncryptedRawFile, APlainFileIsEncryptedInPlaceAtItsFirstLoad) {
  for (const std::string plain : {"", "7 bytes", "%PDF-1.4 a longer document"}) {
    SCOPED_TRACE(plain);
    write_bytes(path, plain);

    const LoadedRawFile loaded = load_raw_file(path, identity("3"), false);

    EXPECT_EQ(loaded.status, RawFileLoadStatus::PlaintextMigrated);
    EXPECT_EQ(text_of(loaded), plain);
    // For "7 bytes" this is 8 + 32 + 7 = 47, which shows that the plain copy was replaced on disk.
    // The next load passes true for expect_encrypted, so it would refuse the file had it stayed
    // plain.
    EXPECT_EQ(read_bytes(path).size(), 8 + 32 + plain.size());
    const LoadedRawFile again = load_raw_file(path, identity("3"), true);
    EXPECT_EQ(again.status, RawFileLoadStatus::Decrypted);
    EXPECT_EQ(text_of(again), plain);
  }
  EXPECT_THAT(notices_of(identity("3")), IsEmpty());
}

TEST_F(EncryptedRawFile, AFileThatCannotBeGivenLocksItsIdentity) {
  ASSERT_TRUE(save_raw_file(folder / "3.pdf", identity("3"), as_byte_view("document three")));
  write_bytes(folder / "plain.pdf", "%PDF-1.4 plain");
  write_bytes(folder / "truncated.pdf", header + "NVE");
  // Three different refusals. The first file is intact but was sealed for identity 3 and is opened
  // as 4, so authentication fails. The second is a plain file where an encrypted one is required;
  // with false it would have been migrated. The third has the full header, so it counts as
  // encrypted even with false, but its envelope ends after three bytes.
  const struct {
    std::filesystem::path file;
    std::string identity;
    bool expect_encrypted;
    std::string notice;
  } cases[] = {
      {folder / "3.pdf", identity("4"), true, authentication_text},
      {folder / "plain.pdf", identity("plain"), true,
       "expected encrypted format but its magic is missing (corrupted?)"},
      {folder / "truncated.pdf", identity("truncated"), false, "ciphertext truncated"},
  };
  for (const auto& refused : cases) {
    SCOPED_TRACE(refused.identity);
    const std::string before = read_bytes(refused.file);

    const LoadedRawFile loaded = load_raw_file(refused.file, refused.identity, refused.expect_encrypted);

    EXPECT_EQ(loaded.status, RawFileLoadStatus::Failed);
    EXPECT_TRUE(loaded.content.empty());
    EXPECT_TRUE(is_store_locked(refused.identity));
    EXPECT_THAT(notices_of(refused.identity), ElementsAre(refused.notice));
    // A refused load must leave the bytes as they were, since they may still open under the right
    // identity or key.
    EXPECT_EQ(read_bytes(refused.file), before);
  }
}

TEST_F(EncryptedRawFile, APlainFileWhoseMigrationIsRefusedOrFailsStaysPlain) {
  write_bytes(path, "RIFF plain wave");
  lock_store(identity("locked"));
  // The lock stops only the rewrite: the caller still gets the content, and no notice is added.
  // The file stays plain, so the next load below starts from the same state.
  const LoadedRawFile locked = load_raw_file(path, identity("locked"), false);
  EXPECT_EQ(locked.status, RawFileLoadStatus::PlaintextUnchanged);
  EXPECT_EQ(text_of(locked), "RIFF plain wave");
  EXPECT_THAT(notices_of(identity("locked")), IsEmpty());

  // Here the migration is tried and its write fails. That leaves a notice but no lock, because the
  // content was read and the plain file is still whole.
  FailingFileOperations files(FailingFileOperations::Step::Write, std::errc::no_space_on_device);
  const LoadedRawFile unwritten = load_raw_file(path, identity("full"), false, files);
  EXPECT_EQ(unwritten.status, RawFileLoadStatus::PlaintextUnchanged);
  EXPECT_EQ(text_of(unwritten), "RIFF plain wave");
  EXPECT_THAT(notices_of(identity("full")), ElementsAre("write failed: storage full"));
  EXPECT_FALSE(is_store_locked(identity("full")));
  EXPECT_EQ(read_bytes(path), "RIFF plain wave");
}

TEST_F(EncryptedRawFile, MissingAndUnreadableFiles) {
  const LoadedRawFile missing = load_raw_file(folder / "none.pdf", identity("none"), true);
  EXPECT_EQ(missing.status, RawFileLoadStatus::Missing);
  EXPECT_THAT(notices_of(identity("none")), IsEmpty());

  write_bytes(path, "content");
  // A read error says nothing about the content, so the load fails with a notice but does not lock
  // the identity, unlike the refused files above.
  FailingFileOperations files(FailingFileOperations::Step::Read, std::errc::device_or_resource_busy);
  const LoadedRawFile unreadable = load_raw_file(path, identity("busy"), false, files);
  EXPECT_EQ(unreadable.status, RawFileLoadStatus::Failed);
  EXPECT_THAT(notices_of(identity("busy")),
              ElementsAre("read failed: Device or resource busy (os error 16)"));
  EXPECT_FALSE(is_store_locked(identity("busy")));
}

TEST_F(EncryptedRawFile, SaveFollowsTheStoreSaveRules) {
  write_bytes(path, "old");
  lock_store(identity("locked"));
  const auto refused = save_raw_file(path, identity("locked"), as_byte_view("new"));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().text, identity("locked") + " is locked pending storage-key resolution");
  EXPECT_EQ(read_bytes(path), "old");

  // The rename is the step that would replace the old file, so failing there leaves "old" in
  // place. The later successful save also removes the notice this failure left.
  FailingFileOperations files(FailingFileOperations::Step::Rename, std::errc::permission_denied);
  EXPECT_FALSE(save_raw_file(path, identity("3"), as_byte_view("new"), files));
  EXPECT_THAT(notices_of(identity("3")), ElementsAre("write failed: permission denied"));
  EXPECT_EQ(read_bytes(path), "old");
  ASSERT_TRUE(save_raw_file(path, identity("3"), as_byte_view("new")));
  EXPECT_THAT(notices_of(identity("3")), IsEmpty());
}

TEST_F(EncryptedRawFile, IsEncryptedRawFileLooksAtTheHeaderOnly) {
  EXPECT_EQ(is_encrypted_raw_file(folder / "none"), false);
  write_bytes(folder / "short", "\0NVER");
  EXPECT_EQ(is_encrypted_raw_file(folder / "short"), false);
  write_bytes(folder / "header", header);
  // A true answer does not promise that the file can be opened: the header alone is enough here,
  // while a load also needs a complete envelope after it.
  EXPECT_EQ(is_encrypted_raw_file(folder / "header"), true);
  write_bytes(folder / "more", header + "anything at all");
  EXPECT_EQ(is_encrypted_raw_file(folder / "more"), true);
  write_bytes(folder / "plain", "%PDF-1.7 not encrypted");
  EXPECT_EQ(is_encrypted_raw_file(folder / "plain"), false);
}

TEST(StorageFormat, OnlyTheExactNamesParse) {
  // The samples must all be valid JSON, because value() is taken from the parse result. A refusal
  // therefore comes from deserialize_storage_format, including for null and 1, which are not
  // strings.
  const auto read = [](std::string_view text) {
    const auto json = parse_strict_json(text).value();
    return deserialize_storage_format(JsonNode(json));
  };
  EXPECT_EQ(read(R"("Legacy")"), StorageFormat::Legacy);
  EXPECT_EQ(read(R"("EncryptedV1")"), StorageFormat::EncryptedV1);
  for (const std::string_view bad : {R"("legacy")", R"("encryptedv1")", R"("ENCRYPTEDV1")", "null", "1"}) {
    EXPECT_FALSE(read(bad)) << bad;
  }
}

TEST(EncryptedRawFileDeathTest, WithoutAKeyEncryptedFilesFailAndPlainFilesStayPlain) {
  // In this style the child runs the test again from its start in a new process, so no key
  // installed by other tests is present. It also makes its own temporary folder and files, which
  // it has to remove itself.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TemporaryFolder folder;
  write_bytes(folder / "1.pdf", header + std::string(48, 'x'));
  write_bytes(folder / "2.pdf", "%PDF plain");
  // The missing key is reported for 1.pdf although the bytes after its header are no envelope, so
  // the key is looked for first. The plain file remains readable and unlocked with a notice about
  // the unsaved change, and the refused save creates no file.
  EXPECT_EXIT(
      {
        const LoadedRawFile encrypted = load_raw_file(folder / "1.pdf", "document/1", false);
        const LoadedRawFile plain = load_raw_file(folder / "2.pdf", "document/2", false);
        const auto saved = save_raw_file(folder / "5.pdf", "document/5", as_byte_view("x"));
        const bool ok = encrypted.status == RawFileLoadStatus::Failed && is_store_locked("document/1") &&
                        notices_of("document/1") == std::vector<std::string>{"no encryption key available"} &&
                        plain.status == RawFileLoadStatus::PlaintextUnchanged &&
                        text_of(plain) == "%PDF plain" && !is_store_locked("document/2") &&
                        notices_of("document/2") ==
                            std::vector<std::string>{"encryption key unavailable — change not persisted"} &&
                        !saved && saved.error().text == "no encryption key available" &&
                        !std::filesystem::exists(folder / "5.pdf");
        std::filesystem::remove_all(folder.path());  // the child ends without destructors
        std::_Exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace nuvra
