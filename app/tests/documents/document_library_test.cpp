/*
 * Covers the life of an imported document: copied into the data folder in encrypted form, listed
 * in the store, read back, renamed and removed. The identifier given at import names both the
 * file, such as 0.pdf, and the identity under which that file is locked, read and reported in
 * notices. The tests therefore look at several places after a call: the entry in memory or on
 * disk, the file itself, and the locks and notices. Failing file operations and locked stores play
 * the part of a full disk, a missing permission or a refused save.
 */
#include "app/documents/document_library.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "app/documents/stored_copy.h"
#include "app/tests/records/record_handle_test.h"
#include "core/documents/document_file_name.h"
#include "core/storage/encrypted_raw_file.h"
#include "core/stores/store_status.h"
#include "core/tests/storage/failing_file_operations.h"
#include "core/tests/support/temporary_folder.h"

namespace nuvra {
namespace {

using test::FailingFileOperations;
using test::write_bytes;

class DocumentLibraryTest : public test::RecordHandleTest<DocumentStore> {
 protected:
  DocumentLibraryTest() : RecordHandleTest(documents_store) {}

  void TearDown() override {
    // Locks and notices are kept by name outside the fixture, so one left behind could reach the
    // next test; identities 0 to 3 cover the documents locked here.
    for (std::uint64_t id = 0; id < 4; ++id) {
      unlock_store(document_identity(id));
      clear_store_notices(document_identity(id));
    }
    RecordHandleTest::TearDown();
  }

  // A file the user picks, outside the data folder.
  std::filesystem::path picked(std::string_view name, std::string_view content = "%PDF-1.7 body") {
    const std::filesystem::path file = folder / "picked" / name;
    write_bytes(file, content);
    return file;
  }

  std::filesystem::path stored(std::string_view file_name) const { return folder / "documents" / file_name; }

  std::string stored_content(std::string_view file_name, std::uint64_t id) const {
    // The string is built before the loaded content, a temporary, goes away; returning the view
    // itself would leave it dangling.
    return std::string(as_text_view(load_raw_file(stored(file_name), document_identity(id), true).content));
  }
};

TEST_F(DocumentLibraryTest, AnImportIsKeptEncryptedUnderTheNextIdentifier) {
  handle.fill(DocumentStore{});
  const auto lease = import_document_file(handle, clock, "Lease", picked("Lease.pdf"));
  ASSERT_TRUE(lease);
  EXPECT_EQ(*lease, (DocumentEntry{0, "Lease", "0.pdf", DocumentKind::Pdf, 1'700'000'000,
                                   StorageFormat::EncryptedV1}));
  EXPECT_TRUE(is_encrypted_raw_file(stored("0.pdf")).value());
  EXPECT_EQ(stored_content("0.pdf", 0), "%PDF-1.7 body");

  const auto scan = import_document_file(handle, clock, "Scan", picked("Scan.JPEG", "\xFF\xD8\xFF"));
  ASSERT_TRUE(scan);
  // The extension is lowered but otherwise kept: .JPEG becomes .jpeg, not .jpg.
  EXPECT_EQ(scan->file_name, "1.jpeg");
  EXPECT_EQ(scan->kind, DocumentKind::Image);
  EXPECT_EQ(on_disk().items, (std::vector<DocumentEntry>{*lease, *scan}));
}

TEST_F(DocumentLibraryTest, AFailedImportAddsNothingAndLeavesNoNotice) {
  handle.fill(DocumentStore{});
  EXPECT_EQ(import_document_file(handle, clock, "a", picked("a.txt")).error(),
            FileFailureKind::UnsupportedFileType);
  EXPECT_EQ(import_document_file(handle, clock, "a", picked("a")).error(),
            FileFailureKind::UnsupportedFileType);
  // For std::filesystem a name that only starts with a dot has no extension, so ".pdf" is refused
  // like the plain "a".
  EXPECT_EQ(import_document_file(handle, clock, "a", picked(".pdf")).error(),
            FileFailureKind::UnsupportedFileType);
  EXPECT_EQ(import_document_file(handle, clock, "a", folder / "gone.pdf").error(),
            FileFailureKind::SourceUnreadable);

  FailingFileOperations full(FailingFileOperations::Step::Write, std::errc::no_space_on_device);
  EXPECT_EQ(import_document_file(handle, clock, "a", picked("a.pdf"), full).error(),
            FileFailureKind::StorageFull);
  FailingFileOperations denied(FailingFileOperations::Step::CreateFolder, std::errc::permission_denied);
  EXPECT_EQ(import_document_file(handle, clock, "a", picked("a.pdf"), denied).error(),
            FileFailureKind::PermissionDenied);
  // No attempt above added an entry, so the next identifier is still 0 and this lock is the one
  // the import runs into.
  lock_store(document_identity(0));
  EXPECT_EQ(import_document_file(handle, clock, "a", picked("a.pdf")).error(), FileFailureKind::Unknown);

  EXPECT_TRUE(in_memory().items.empty());
  EXPECT_FALSE(std::filesystem::exists(stored("0.pdf")));
  EXPECT_TRUE(list_store_notices().empty());
}

// A picked FIFO would block the import for ever and a huge file would be held whole in memory: both
// are refused before a byte is read.
TEST_F(DocumentLibraryTest, APickedFileThatIsNoRegularFileOrTooLargeIsRefusedUnread) {
  handle.fill(DocumentStore{});
  std::filesystem::create_directories(folder / "picked");
  // mkfifo creates no parent folders and picked() has not run yet, hence the folder made just
  // before.
  ASSERT_EQ(::mkfifo((folder / "picked" / "pipe.pdf").c_str(), 0600), 0);
  const std::filesystem::path huge = picked("huge.pdf");
  // Sets the length without writing content, so a file one byte over the limit costs no large
  // write.
  std::filesystem::resize_file(huge, picked_file_max_bytes + 1);
  for (const std::filesystem::path& file : {folder / "picked" / "pipe.pdf", huge}) {
    SCOPED_TRACE(file.filename());
    EXPECT_EQ(import_document_file(handle, clock, "a", file).error(), FileFailureKind::SourceUnreadable);
  }
  EXPECT_TRUE(in_memory().items.empty());
}

TEST_F(DocumentLibraryTest, AStoreNeverOpenedHasNoDocuments) {
  // Without fill() the handle holds no loaded store. An import must fail here rather than start an
  // empty list, and the other calls must report nothing found.
  EXPECT_EQ(import_document_file(handle, clock, "a", picked("a.pdf")).error(), FileFailureKind::Unknown);
  EXPECT_FALSE(find_document_by_id(handle, 0));
  EXPECT_FALSE(rename_document(handle, 0, "b"));
  EXPECT_FALSE(remove_document(handle, 0));
  EXPECT_FALSE(document_content(handle, 0));
}

TEST_F(DocumentLibraryTest, RemovingDeletesTheFileAndFreesTheIdentifier) {
  handle.fill(DocumentStore{});
  ASSERT_TRUE(import_document_file(handle, clock, "a", picked("a.pdf")));
  ASSERT_TRUE(import_document_file(handle, clock, "b", picked("b.pdf")));
  add_store_notice(document_identity(1), "read failed: x");
  // Removal has to work for a locked document and take its lock and notice along: identifier 1 is
  // handed out again to c below, and a lock left behind would make that import fail.
  lock_store(document_identity(1));

  EXPECT_TRUE(remove_document(handle, 1));
  EXPECT_FALSE(remove_document(handle, 1));
  EXPECT_FALSE(std::filesystem::exists(stored("1.pdf")));
  EXPECT_FALSE(is_store_locked(document_identity(1)));
  EXPECT_TRUE(list_store_notices().empty());
  EXPECT_EQ(import_document_file(handle, clock, "c", picked("c.png", "\x89PNG\r\n\x1A\n"))->file_name,
            "1.png");
}

TEST_F(DocumentLibraryTest, ARemovalTheStoreCannotSaveKeepsTheEntryAndItsFile) {
  handle.fill(DocumentStore{});
  for (const std::string_view name : {"a.pdf", "b.pdf", "c.pdf"}) {
    ASSERT_TRUE(import_document_file(handle, clock, "x", picked(name)));
  }
  lock_store("documents");  // every save of documents.json is refused
  // The file may be deleted only once the shortened list is saved; the other way round, a refused
  // save would leave an entry without its file. The middle one of three is removed so that an
  // entry put back at the end would be noticed.
  EXPECT_FALSE(remove_document(handle, 1));
  const DocumentStore kept = in_memory();
  ASSERT_EQ(kept.items.size(), 3U);
  EXPECT_EQ(kept.items[1].id, 1U);  // back where it was
  EXPECT_EQ(stored_content("1.pdf", 1), "%PDF-1.7 body");
}

TEST_F(DocumentLibraryTest, RenamingTakesAnyTextAndIsSaved) {
  handle.fill(DocumentStore{});
  ASSERT_TRUE(import_document_file(handle, clock, "a", picked("a.pdf")));
  // An empty name is accepted; what makes a rename fail here is an unknown identifier.
  EXPECT_TRUE(rename_document(handle, 0, ""));
  EXPECT_FALSE(rename_document(handle, 7, "x"));
  EXPECT_EQ(on_disk().items.at(0).name, "");
}

TEST_F(DocumentLibraryTest, ContentIsBase64OrADataUrl) {
  handle.fill(DocumentStore{});
  ASSERT_TRUE(import_document_file(handle, clock, "a", picked("a.pdf", "%PDF-1")));
  // The extension says .heic, but the eight bytes are the PNG signature, and the data URL follows
  // the bytes. The PDF comes back as bare Base64: its 6 bytes give 8 characters without padding.
  ASSERT_TRUE(import_document_file(handle, clock, "b", picked("b.heic", "\x89PNG\r\n\x1A\n")));
  EXPECT_EQ(document_content(handle, 0), "JVBERi0x");
  EXPECT_EQ(document_content(handle, 1), "data:image/png;base64,iVBORw0KGgo=");
  EXPECT_FALSE(document_content(handle, 2));
  // The entry stays in the store, so this shows that a lost file gives no value rather than an
  // empty text.
  std::filesystem::remove(stored("0.pdf"));
  EXPECT_FALSE(document_content(handle, 0));
}

TEST_F(DocumentLibraryTest, ALegacyFileIsEncryptedWhenRead) {
  write_bytes(stored("5.pdf"), "%PDF-1");
  handle.fill(
      DocumentStore{{DocumentEntry{5, "old", "5.pdf", DocumentKind::Pdf, 1, StorageFormat::Legacy}}, 0, {}});
  // The first read returns the plain bytes, encrypts the file in place and saves the entry's new
  // format. The second goes through the encrypted form and must give the same text, or the
  // conversion would have cost the document.
  EXPECT_EQ(document_content(handle, 5), "JVBERi0x");
  EXPECT_TRUE(is_encrypted_raw_file(stored("5.pdf")).value());
  EXPECT_EQ(on_disk().items.at(0).storage_format, StorageFormat::EncryptedV1);
  EXPECT_EQ(document_content(handle, 5), "JVBERi0x");
}

TEST_F(DocumentLibraryTest, AFileNameFromTheStoreReachesNoOtherFile) {
  // From the documents folder, "../secret.pdf" leads to exactly this file. As it exists, the
  // refused read is due to the name and not to a missing file. Removing then drops the entry
  // alone.
  write_bytes(folder / "secret.pdf", "%PDF-secret");
  handle.fill(DocumentStore{
      {DocumentEntry{0, "x", "../secret.pdf", DocumentKind::Pdf, 1, StorageFormat::Legacy}}, 0, {}});
  EXPECT_FALSE(document_content(handle, 0));
  EXPECT_TRUE(remove_document(handle, 0));
  EXPECT_TRUE(std::filesystem::exists(folder / "secret.pdf"));
}

}  // namespace
}  // namespace nuvra
