/*
 * Tests filling a stored template with values, either into a destination file or as returned text.
 * Each test starts from one text and one Word template, runs a generation, then compares the
 * output with what the store remembers: the last values, the lifetime count and the log. Failures
 * are provoked through failing file operations or by tampering with the stored files, and must
 * leave both the destination and the counts as they were.
 */
#include "app/documents/template_generation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/documents/template_library.h"
#include "app/tests/documents/template_files_test.h"
#include "core/tests/storage/failing_file_operations.h"

namespace nuvra {
namespace {

using test::FailingFileOperations;
using test::read_bytes;
using test::write_bytes;

// The value the generation log must hold for each run. No test here sets the clock, so this has to
// equal the time the inherited clock gives.
constexpr std::uint64_t generation_now = 1'700'000'000;

// Identifiers follow the order of adding, so the text template is 0 and the Word template is 1.
// The tests use these numbers directly; swapping the two calls in SetUp would break them. The
// placeholders differ in case, "Name" in the first and "name" in the second.
class TemplateGenerationTest : public test::TemplateFilesTest {
 protected:
  void SetUp() override {
    TemplateFilesTest::SetUp();
    handle.fill(TemplateStore{});
    ASSERT_TRUE(add_template_from_text(handle, clock, "Letter", "Dear {{ Name }},"));
    ASSERT_TRUE(
        import_template_file(handle, clock, "Offer", picked("Offer.docx", docx_with("Hi {{name}}!"))));
  }

  // Built from the base fixture's folder, which is ready by then because base classes are
  // constructed before this member.
  std::filesystem::path destination = folder / "out" / "letter.txt";
};

TEST_F(TemplateGenerationTest, AGeneratedFileRemembersTheValuesAndCountsOnce) {
  std::filesystem::create_directories(destination.parent_path());
  // "unused" matches no placeholder; that is no error, and the text comes out as if it had not
  // been given.
  ASSERT_TRUE(
      generate_document_from_template(handle, clock, 0, {{"Name", "Ana"}, {"unused", "x"}}, destination));
  EXPECT_EQ(read_bytes(destination), "Dear Ana,");
  ASSERT_TRUE(generate_document_from_template(handle, clock, 0, {{"Name", "Bo"}}, destination));
  EXPECT_EQ(read_bytes(destination), "Dear Bo,");

  const TemplateStore store = on_disk();
  // The second run's values replace the first's, so neither "Ana" nor "unused" remains, while the
  // count and the log grow by one per run: two runs give 2 and two entries.
  EXPECT_EQ(store.items.at(0).last_values, (TemplateValues{{"Name", "Bo"}}));
  EXPECT_EQ(store.lifetime_generated, 2U);
  EXPECT_EQ(store.generated_log, (std::vector<std::uint64_t>{generation_now, generation_now}));
}

TEST_F(TemplateGenerationTest, AWordTemplateIsFilledInsideItsPackageWhateverTheDestinationsName) {
  ASSERT_TRUE(generate_document_from_template(handle, clock, 1, {{"name", "Ana"}}, destination));
  // The destination ends in ".txt", yet its bytes must open as a zip package: the stored
  // template's kind decides the format, not the destination's extension.
  const std::string body = docx_body(read_bytes(destination));
  EXPECT_NE(body.find("Hi Ana!"), std::string::npos) << body;
}

TEST_F(TemplateGenerationTest, AFailedWriteLeavesTheExistingDestinationAndCountsNothing) {
  write_bytes(destination, "the user's earlier file");
  // Each round breaks one step of the write with one system error and names the failure it must
  // become. A full disk and a denied permission have kinds of their own; the plain input/output
  // error falls back to Unknown.
  for (const auto& [step, error, kind] :
       {std::tuple{FailingFileOperations::Step::Write, std::errc::no_space_on_device,
                   FileFailureKind::StorageFull},
        std::tuple{FailingFileOperations::Step::Rename, std::errc::permission_denied,
                   FileFailureKind::PermissionDenied},
        std::tuple{FailingFileOperations::Step::Open, std::errc::io_error, FileFailureKind::Unknown}}) {
    FailingFileOperations failing(step, error);
    EXPECT_EQ(
        generate_document_from_template(handle, clock, 0, {{"Name", "Ana"}}, destination, failing).error(),
        kind);
    EXPECT_EQ(read_bytes(destination), "the user's earlier file");
  }
  // One entry means the user's file is alone in the folder: no failed round left a temporary file
  // beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(destination.parent_path()), {}), 1);
  // Looks at the handle's own copy, since a change made there before the write failed would be
  // saved with the next update.
  const TemplateStore store = in_memory();
  EXPECT_TRUE(store.items.at(0).last_values.empty());
  EXPECT_EQ(store.lifetime_generated, 0U);
}

TEST_F(TemplateGenerationTest, MissingTemplatesAndFilesAreFailuresOfTheirOwn) {
  // No entry has the identifier 9, which gives Unknown. An entry whose file cannot be used gives
  // the more specific kind below.
  EXPECT_EQ(generate_document_from_template(handle, clock, 9, {}, destination).error(),
            FileFailureKind::Unknown);
  // Deletes the file only; its entry stays in the store and still points to it.
  std::filesystem::remove(stored("0.txt"));
  EXPECT_EQ(generate_document_from_template(handle, clock, 0, {}, destination).error(),
            FileFailureKind::StoredTemplateUnavailable);
  // A stored file the record says is encrypted but is plain is damage: refused, and its identity locked.
  write_bytes(stored("0.txt"), "Dear {{ Name }},");
  EXPECT_EQ(generate_document_from_template(handle, clock, 0, {}, destination).error(),
            FileFailureKind::StoredTemplateUnavailable);
  EXPECT_TRUE(is_store_locked(template_identity(0)));
  EXPECT_FALSE(std::filesystem::exists(destination));
}

TEST_F(TemplateGenerationTest, TextFillAnswersTheTextOfTextTemplatesOnly) {
  EXPECT_EQ(fill_template_text(handle, clock, 0, {{"Name", "Ana"}}), "Dear Ana,");
  // Template 1 exists but is a Word document, so it has no plain text to return and fails with the
  // same kind as the missing identifier 7.
  EXPECT_EQ(fill_template_text(handle, clock, 1, {{"name", "Ana"}}).error(), FileFailureKind::Unknown);
  EXPECT_EQ(fill_template_text(handle, clock, 7, {}).error(), FileFailureKind::Unknown);
  const TemplateStore store = on_disk();
  EXPECT_EQ(store.items.at(0).last_values, (TemplateValues{{"Name", "Ana"}}));
  EXPECT_TRUE(store.items.at(1).last_values.empty());
  // Three calls, one success: the refused ones neither count nor leave values behind.
  EXPECT_EQ(store.lifetime_generated, 1U);
}

TEST_F(TemplateGenerationTest, ALegacyTemplateIsReadPlainAndEncryptedInPlace) {
  // Written straight to the templates folder without encryption, as the Legacy entry added next
  // describes it. The fixture already uses 0 and 1, so this one takes 2.
  write_bytes(stored("2.txt"), "Old {{x}}");
  ASSERT_TRUE(handle.update([](TemplateStore& store) {
    TemplateEntry old;
    old.id = 2;
    old.name = "Old";
    old.file_name = "2.txt";
    old.kind = TemplateKind::Text;
    old.storage_format = StorageFormat::Legacy;
    store.items.push_back(old);
  }));
  EXPECT_EQ(fill_template_text(handle, clock, 2, {{"x", "y"}}), "Old y");
  // File and entry have to change together: a plain file whose entry says EncryptedV1 is refused
  // as damaged, so converting only the entry would make the template unusable.
  EXPECT_TRUE(is_encrypted_raw_file(stored("2.txt")).value());
  EXPECT_EQ(on_disk().items.at(2).storage_format, StorageFormat::EncryptedV1);
}

}  // namespace
}  // namespace nuvra
