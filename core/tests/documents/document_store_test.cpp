/*
 * Checks the document index in its two forms, as JSON text and as a file on disk. The JSON cases
 * fix the written layout and which input is accepted, defaulted or refused. The file cases go
 * through saving and opening, where content that cannot be read gives an empty store and a plain
 * file is replaced by a sealed one. Entries here only describe documents; no document contents are
 * read or written.
 */
#include "core/documents/document_store.h"

#include <gtest/gtest.h>

#include <string>

#include "core/stores/store_status.h"
#include "core/tests/stores/store_file_test.h"
#include "core/tests/stores/store_round_trip.h"
#include "core/tests/support/temporary_folder.h"

namespace nuvra {
namespace {

using test::read_bytes;
using test::write_bytes;

// The layout is compared to the byte, including key order and two-space indentation. One entry has
// each kind and each storage format, so both spellings of each are fixed.
TEST(DocumentStoreJson, WritesEveryKeyInOrderAndReadsBack) {
  const DocumentStore store{
      {DocumentEntry{7, "Floor plan", "7.pdf", DocumentKind::Pdf, 1700000000, StorageFormat::EncryptedV1},
       DocumentEntry{8, "Sketch", "8.heic", DocumentKind::Image, 1700000005, StorageFormat::Legacy}},
      3,
      {1700000100, 1700000200, 1700000300}};
  const std::string text = serialize_documents_store(store).value();
  EXPECT_EQ(text, R"({
  "items": [
    {
      "id": 7,
      "name": "Floor plan",
      "file_name": "7.pdf",
      "kind": "pdf",
      "added_ts": 1700000000,
      "storage_format": "EncryptedV1"
    },
    {
      "id": 8,
      "name": "Sketch",
      "file_name": "8.heic",
      "kind": "image",
      "added_ts": 1700000005,
      "storage_format": "Legacy"
    }
  ],
  "lifetime_opened": 3,
  "open_log": [
    1700000100,
    1700000200,
    1700000300
  ]
})");
  EXPECT_EQ(deserialize_documents_store(text).value(), store);
  // Empty lists are still written, on one line, so all three top-level keys are present in every
  // written store.
  EXPECT_EQ(serialize_documents_store(DocumentStore{}).value(),
            "{\n  \"items\": [],\n  \"lifetime_opened\": 0,\n  \"open_log\": []\n}");
}

// Keys may come in any order, but their case counts: "Kind" is an unknown key beside the real
// "kind" and does not override it.
TEST(DocumentStoreJson, AbsentKeysTakeTheirDefaultsAndUnknownKeysAreDropped) {
  EXPECT_EQ(deserialize_documents_store(R"({"items": []})").value(), DocumentStore{});
  EXPECT_EQ(deserialize_documents_store("{}").value(), DocumentStore{});

  const DocumentStore read =
      deserialize_documents_store(
          R"({"extra": {"a": [1]}, "items": [{"added_ts": 5, "kind": "image", "file_name": "0.png",
              "name": "", "id": 0, "Kind": "PDF"}], "lifetime_opened": 2})")
          .value();
  EXPECT_EQ(
      read,
      (DocumentStore{{DocumentEntry{0, "", "0.png", DocumentKind::Image, 5, StorageFormat::Legacy}}, 2, {}}));
  // Writing spells out the storage format that the input had left to its default.
  const std::string written = serialize_documents_store(read).value();
  EXPECT_NE(written.find(R"("storage_format": "Legacy")"), std::string::npos);
  EXPECT_EQ(written.find("extra"), std::string::npos);
  EXPECT_EQ(written.find("Kind"), std::string::npos);
}

// Null is not the same as absent: a missing storage_format takes its default, while a null one is
// refused. Negative times, fractional or quoted identifiers and repeated keys are refused too,
// even when the repeated value is the same.
TEST(DocumentStoreJson, OneBadEntryFailsTheWholeStore) {
  // Complete except for kind, so each text below can add its own kind or fault to an otherwise
  // valid entry.
  const std::string good = R"("id": 1, "name": "n", "file_name": "1.pdf", "added_ts": 2)";
  const std::string refused[] = {
      R"({"items": [{)" + good + "}]}",                    // no kind
      R"({"items": [{)" + good + R"(, "kind": "PDF"}]})",  // kind in other case
      R"({"items": [{"id": 1, "name": "n", "file_name": "1.pdf", "added_ts": -2, "kind": "pdf"}]})",
      R"({"items": [{)" + good + R"(, "kind": "pdf", "storage_format": null}]})",
      R"({"items": [{)" + good + R"(, "kind": "pdf", "storage_format": "encryptedv1"}]})",
      R"({"items": [{)" + good + R"(, "kind": "pdf", "id": 1}]})",  // a key given twice
      R"({"items": [{"id": 1, "file_name": "1.pdf", "added_ts": 2, "kind": "pdf"}]})",
      R"({"items": [{"id": 1.5, "name": "n", "file_name": "1.pdf", "added_ts": 2, "kind": "pdf"}]})",
      R"({"items": [{"id": "1", "name": "n", "file_name": "1.pdf", "added_ts": 2, "kind": "pdf"}]})",
      R"({"items": null})",
      R"({"lifetime_opened": null})",
      R"({"open_log": [1, -1]})",
      R"({"items": [], "items": []})",
  };
  for (const std::string& text : refused) EXPECT_FALSE(deserialize_documents_store(text)) << text;
}

class DocumentStoreFile : public test::StoreFileTest {
 protected:
  DocumentStoreFile() : StoreFileTest("documents", "documents.json") {}
};

// Opening returns a plain store with no error to check, so a caller cannot tell an unreadable file
// from an empty index by the result alone.
TEST_F(DocumentStoreFile, SavedStoreOpensBackAndABadEntryOpensEmpty) {
  const DocumentStore store{
      {DocumentEntry{2, "Plan", "2.pdf", DocumentKind::Pdf, 9, StorageFormat::EncryptedV1}}, 1, {10}};
  ASSERT_TRUE(save_documents_store(store, path));
  EXPECT_EQ(open_documents_store(path), store);

  // Valid JSON whose only entry lacks its kind; the entry is not skipped, the whole store comes
  // back empty.
  write_bytes(path, R"({"items": [{"id": 2, "name": "Plan", "file_name": "2.pdf", "added_ts": 9}]})");
  EXPECT_EQ(open_documents_store(path), DocumentStore{});
}

// Opening has a side effect here: it rewrites the file it has just read.
TEST_F(DocumentStoreFile, ALegacyPlainFileIsSealedAtOnce) {
  const std::string plain =
      R"({"items": [{"id": 4, "name": "Scan", "file_name": "4.jpeg", "kind": "image", "added_ts": 3}]})";
  write_bytes(path, plain);

  const DocumentStore opened = open_documents_store(path);

  // The entry keeps its Legacy format, because that describes the document's own file and sealing
  // the index does not touch it.
  EXPECT_EQ(opened,
            (DocumentStore{
                {DocumentEntry{4, "Scan", "4.jpeg", DocumentKind::Image, 3, StorageFormat::Legacy}}, 0, {}}));
  EXPECT_NE(read_bytes(path), plain);
  // This second opening reads the rewritten file, which shows that nothing was lost in the
  // replacement.
  EXPECT_EQ(open_documents_store(path), opened);
  EXPECT_FALSE(is_store_locked("documents"));
}

// Every field has a value other than its default, so one that is dropped on the way shows up as a
// difference. With Legacy as the storage format, for example, a lost key would read back as the
// same value and go unnoticed.
TEST(DocumentsStoreRoundTrip, KeepsEveryField) {
  test::expect_store_round_trip(
      documents_store, DocumentStore{.items = {DocumentEntry{.id = 3,
                                                             .name = "Lease",
                                                             .file_name = "3.png",
                                                             .kind = DocumentKind::Image,
                                                             .added_ts = 1'700'000'000,
                                                             .storage_format = StorageFormat::EncryptedV1}},
                                     .lifetime_opened = 2,
                                     .open_log = {1'700'000'100}});
}

}  // namespace
}  // namespace nuvra
