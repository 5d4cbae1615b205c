/*
 * Tests how templates enter, change and leave the library: imported from a picked file, typed as
 * text, renamed and removed. Each test fills an empty store, calls the library, then checks three
 * places that must agree: the returned entry, the store in memory or on disk, and the file in the
 * templates folder. Refused input must leave no trace in the store.
 */
#include "app/documents/template_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/tests/documents/template_files_test.h"
#include "core/tests/storage/failing_file_operations.h"

namespace nuvra {
namespace {

using test::FailingFileOperations;

class TemplateLibraryTest : public test::TemplateFilesTest {};

TEST_F(TemplateLibraryTest, AWordFileIsImportedWithItsVariables) {
  handle.fill(TemplateStore{});
  // The extension is in upper case on purpose: it must still be taken as a Word file. The stored
  // name comes from the identifier and a lower-case extension, "0.docx", while the picked name is
  // kept unchanged in the entry.
  const auto offer = import_template_file(
      handle, clock, "Offer Letter", picked("Offer Letter.DOCX", docx_with("Dear {{ Name }}, {{role}}")));
  ASSERT_TRUE(offer);
  EXPECT_EQ(offer->id, 0U);
  EXPECT_EQ(offer->name, "Offer Letter");
  EXPECT_EQ(offer->file_name, "0.docx");
  EXPECT_EQ(offer->original_file_name, "Offer Letter.DOCX");
  EXPECT_EQ(offer->kind, TemplateKind::Docx);
  // In order of appearance, with the case as written and the spaces inside the braces dropped.
  EXPECT_EQ(offer->variables, (std::vector<std::string>{"Name", "role"}));
  EXPECT_TRUE(offer->last_values.empty());
  EXPECT_TRUE(offer->last_bulk_rows.empty());
  EXPECT_EQ(offer->storage_format, StorageFormat::EncryptedV1);
  EXPECT_TRUE(is_encrypted_raw_file(stored("0.docx")).value());
  // Compares whole entries, so a field that was returned but not saved would show here.
  EXPECT_EQ(on_disk().items, std::vector<TemplateEntry>{*offer});
}

TEST_F(TemplateLibraryTest, FilesThatAreNoTemplatesAreRefused) {
  handle.fill(TemplateStore{});
  EXPECT_EQ(import_template_file(handle, clock, "a", picked("a.pdf", "%PDF")).error(),
            FileFailureKind::UnsupportedFileType);
  // The byte FF never occurs in UTF-8, so the extension is accepted but the content cannot be read
  // as text.
  EXPECT_EQ(import_template_file(handle, clock, "a", picked("a.txt", "Hi \xFF")).error(),
            FileFailureKind::TemplateUnparseable);
  EXPECT_EQ(import_template_file(handle, clock, "a", picked("a.docx", "not a zip")).error(),
            FileFailureKind::TemplateUnparseable);
  // Here the content is fine and the file's name is not UTF-8, which gives Unknown instead of a
  // fault of the template.
  EXPECT_EQ(import_template_file(handle, clock, "a", picked("a\xFF.txt", "Hi")).error(),
            FileFailureKind::Unknown);
  // Only the import uses these failing operations; picked() writes its file normally. The source
  // can therefore be read, and the failure comes from storing the copy.
  FailingFileOperations read_only(FailingFileOperations::Step::Rename, std::errc::read_only_file_system);
  EXPECT_EQ(import_template_file(handle, clock, "a", picked("a.txt", "Hi"), read_only).error(),
            FileFailureKind::ReadOnlyFilesystem);
  EXPECT_TRUE(in_memory().items.empty());
  EXPECT_TRUE(list_store_notices().empty());
}

TEST_F(TemplateLibraryTest, TypedTextBecomesATextTemplate) {
  handle.fill(TemplateStore{});
  const auto plain = add_template_from_text(handle, clock, "Note", "No placeholders");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->file_name, "0.txt");
  EXPECT_EQ(plain->original_file_name, "Note.txt");
  EXPECT_EQ(plain->kind, TemplateKind::Text);
  EXPECT_TRUE(plain->variables.empty());
  // An empty name leaves just the extension as the original file name. The placeholder a occurs
  // twice but is listed once, at its first position.
  const auto unnamed = add_template_from_text(handle, clock, "", "{{a}} {{b}} {{a}}");
  ASSERT_TRUE(unnamed);
  EXPECT_EQ(unnamed->original_file_name, ".txt");
  EXPECT_EQ(unnamed->variables, (std::vector<std::string>{"a", "b"}));
  // Loads the file under identity 1, the second template's, and expects the text exactly as typed,
  // with the repeated placeholder.
  EXPECT_EQ(std::string(as_text_view(load_raw_file(stored("1.txt"), template_identity(1), true).content)),
            "{{a}} {{b}} {{a}}");
}

TEST_F(TemplateLibraryTest, RemovingDeletesTheFileUnlessTheStoreCannotBeSaved) {
  handle.fill(TemplateStore{});
  ASSERT_TRUE(add_template_from_text(handle, clock, "a", "A"));
  ASSERT_TRUE(add_template_from_text(handle, clock, "b", "B"));
  // With the store locked the removal cannot be saved, so the file must stay too; otherwise the
  // entry still on disk would point to a file that is gone.
  lock_store("templates");
  EXPECT_FALSE(remove_template(handle, 0));
  EXPECT_EQ(in_memory().items.at(0).id, 0U);
  EXPECT_TRUE(std::filesystem::exists(stored("0.txt")));
  unlock_store("templates");

  EXPECT_TRUE(remove_template(handle, 1));
  EXPECT_FALSE(std::filesystem::exists(stored("1.txt")));
  EXPECT_EQ(on_disk().items.size(), 1U);
  // The largest identifier is free again.
  EXPECT_EQ(add_template_from_text(handle, clock, "c", "C")->id, 1U);
}

TEST_F(TemplateLibraryTest, RenamingKeepsTheFiles) {
  handle.fill(TemplateStore{});
  ASSERT_TRUE(add_template_from_text(handle, clock, "a", "A"));
  // Only the display name changes. The original file name stays "a.txt", and identifier 3, which
  // no entry has, is reported as false.
  EXPECT_TRUE(rename_template(handle, 0, "Offer"));
  EXPECT_FALSE(rename_template(handle, 3, "x"));
  const TemplateEntry renamed = on_disk().items.at(0);
  EXPECT_EQ(renamed.name, "Offer");
  EXPECT_EQ(renamed.original_file_name, "a.txt");
  // The lookup ignores case: "offer" finds the entry named "Offer".
  EXPECT_EQ(find_template_by_name(handle, "offer")->id, 0U);
}

}  // namespace
}  // namespace nuvra
