/*
 * Checks how a template is turned into one file per row: reading rows from a CSV file, naming and
 * writing the files, and what the template store remembers afterwards. Two templates are set up, a
 * .docx with id 0 and a text with id 1, and the runs write into a folder of their own. A run is
 * either refused as a whole, leaving the store alone, or returns one result per row, with a failed
 * write reported in that row.
 */
#include "app/documents/bulk_generation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/documents/template_library.h"
#include "app/tests/documents/template_files_test.h"

namespace nuvra {
namespace {

using test::read_bytes;
using test::write_bytes;

class BulkGenerationTest : public test::TemplateFilesTest {
 protected:
  void SetUp() override {
    TemplateFilesTest::SetUp();
    handle.fill(TemplateStore{});
    ASSERT_TRUE(
        import_template_file(handle, clock, "Offer", picked("Offer.docx", docx_with("Hi {{name}}!"))));
    ASSERT_TRUE(add_template_from_text(handle, clock, "Note", "{{name}} <{{Email}}>"));
    std::filesystem::create_directories(output);
  }

  BulkGenerationRequest request(std::uint64_t id, std::vector<BulkRow> rows,
                                std::string pattern = "{{name}} - offer") {
    // The last value is destination_allowed, so a run is permitted unless a test clears it.
    return {id, std::move(rows), std::move(pattern), output, true};
  }

  std::filesystem::path output = folder / "out";
};

TEST_F(BulkGenerationTest, ACsvImportKeepsFiveHundredRows) {
  // The header starts with a byte order mark and is matched without regard to case, braces or
  // padding, yet the rows come back under the template's own spelling, "name" and "Email". The
  // Extra column matches no placeholder and is dropped.
  std::string csv = "\xEF\xBB\xBFName, {{ EMAIL }} ,Extra\n";
  for (int row = 0; row < 600; ++row) csv += "Ana " + std::to_string(row) + ",\"a@x.y, b@x.y\",z\n";
  const auto imported = import_bulk_csv_file(handle, 1, picked("people.csv", csv));
  ASSERT_TRUE(imported);
  EXPECT_TRUE(imported->truncated);
  ASSERT_EQ(imported->rows.size(), 500U);
  EXPECT_EQ(imported->rows[499], (BulkRow{{"name", "Ana 499"}, {"Email", "a@x.y, b@x.y"}}));

  EXPECT_FALSE(import_bulk_csv_file(handle, 9, picked("people.csv", csv)));
  EXPECT_FALSE(import_bulk_csv_file(handle, 1, picked("bad.csv", "name\n\xFF\n")));
  EXPECT_FALSE(import_bulk_csv_file(handle, 1, folder / "gone.csv"));
  // Importing only returns the rows; it is a run that stores them with the template.
  EXPECT_EQ(in_memory().items.at(1).last_bulk_rows.size(), 0U);
}

TEST_F(BulkGenerationTest, EachRowIsWrittenUnderItsOwnName) {
  const auto result = bulk_generate_documents(
      handle, clock, request(1, {{{"name", "Ana/Bo"}}, {{"name", "ana bo"}}, {}, {{"name", "  "}}}));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->succeeded, 4U);
  std::vector<std::string> names;
  for (const BulkRowResult& row : result->results) names.push_back(row.file_name);
  // The slash becomes a space, so the second name differs from the first by case alone and gets a
  // (2). The row without a value keeps the placeholder, while the blank value leaves leading
  // spaces that are trimmed to "- offer".
  EXPECT_EQ(names, (std::vector<std::string>{"Ana Bo - offer.txt", "ana bo - offer (2).txt",
                                             "{{name}} - offer.txt", "- offer.txt"}));
  // Only the file name is cleaned; the text inside keeps the slash, and a placeholder without a
  // value stays as it is.
  EXPECT_EQ(read_bytes(output / "Ana Bo - offer.txt"), "Ana/Bo <{{Email}}>");
  EXPECT_EQ(read_bytes(output / "ana bo - offer (2).txt"), "ana bo <{{Email}}>");

  const TemplateStore store = on_disk();
  EXPECT_EQ(store.items.at(1).last_bulk_rows.size(), 4U);
  EXPECT_EQ(store.lifetime_generated, 4U);
  EXPECT_EQ(store.generated_log.size(), 4U);
}

TEST_F(BulkGenerationTest, ARunReplacesTheFilesOfAnEarlierOne) {
  write_bytes(output / "Untitled.docx", "earlier");
  const auto result =
      bulk_generate_documents(handle, clock, request(0, {{{"name", "Ana"}}, {}}, "{{nothing}}?"));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->results[0].file_name, "{{nothing}}.docx");
  // A lone slash leaves no name, so "Untitled" steps in. Numbering looks at the names of this run
  // only: had the earlier Untitled.docx counted, the second row would have become (3).
  const auto untitled = bulk_generate_documents(handle, clock, request(0, {{}, {}}, "/"));
  ASSERT_TRUE(untitled);
  EXPECT_EQ(untitled->results[1].file_name, "Untitled (2).docx");
  EXPECT_NE(docx_body(read_bytes(output / "Untitled.docx")).find("Hi {{name}}!"), std::string::npos);
}

TEST_F(BulkGenerationTest, AFolderThatIsMissingOrNotChosenGetsNoFile) {
  BulkGenerationRequest missing = request(1, {{{"name", "Ana"}}});
  missing.destination_folder = folder / "missing";
  BulkGenerationRequest not_chosen = request(1, {{{"name", "Ana"}}});
  not_chosen.destination_allowed = false;
  // Both runs start and then fail row by row, so the rows are still stored while the count of
  // generated files stays at 0.
  for (const BulkGenerationRequest& run : {missing, not_chosen}) {
    const auto result = bulk_generate_documents(handle, clock, run);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->succeeded, 0U);
    EXPECT_EQ(result->results.at(0).reason, BulkRowResult::Reason::WriteFailed);
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
  EXPECT_TRUE(std::filesystem::is_empty(output));
  const TemplateStore store = on_disk();
  EXPECT_EQ(store.items.at(1).last_bulk_rows, (std::vector<BulkRow>{{{"name", "Ana"}}}));
  EXPECT_EQ(store.lifetime_generated, 0U);
}

TEST_F(BulkGenerationTest, ARunThatCannotStartWritesAndStoresNothing) {
  EXPECT_FALSE(bulk_generate_documents(handle, clock, request(1, {})));
  // Parentheses make 501 empty rows, one over the limit; the 500 at the end are accepted.
  EXPECT_FALSE(bulk_generate_documents(handle, clock, request(1, std::vector<BulkRow>(501))));
  EXPECT_FALSE(bulk_generate_documents(handle, clock, request(7, {{}})));
  std::filesystem::remove(stored("1.txt"));
  EXPECT_FALSE(bulk_generate_documents(handle, clock, request(1, {{}})));
  EXPECT_TRUE(std::filesystem::is_empty(output));
  EXPECT_TRUE(in_memory().items.at(1).last_bulk_rows.empty());
  BulkGenerationRequest most = request(0, std::vector<BulkRow>(500));
  most.destination_allowed = false;  // accepted; nothing need be written
  const auto accepted = bulk_generate_documents(handle, clock, most);
  ASSERT_TRUE(accepted);
  EXPECT_EQ(accepted->results.size(), 500U);
}

}  // namespace
}  // namespace nuvra
