/*
 * Checks the way from a parsed CSV table to the rows of a bulk run: headers are matched to
 * template variables, records become rows of named values, and the list is cut at a limit.
 */
#include "core/templates/bulk_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nuvra {
namespace {

TEST(BulkRows, HeadersNameVariablesTrimmedUnwrappedAndIgnoringAsciiCase) {
  const std::vector<std::string> variables{"name", "Email"};
  // The answer is the variable's own spelling, not the header's; an empty string means no match.
  EXPECT_EQ(variable_of_csv_header("Name", variables), "name");
  EXPECT_EQ(variable_of_csv_header(" {{ EMAIL }} ", variables), "Email");
  EXPECT_EQ(variable_of_csv_header("Extra", variables), "");
  EXPECT_EQ(variable_of_csv_header("{{}}", {"", "x"}), "");
  // Too short or unclosed to unwrap: compared as written.
  EXPECT_EQ(variable_of_csv_header("{{x", {"{{x", "x"}), "{{x");
  EXPECT_EQ(variable_of_csv_header("{{xy", {"xy"}), "");
  // ASCII letters only: "É" and "é" stay apart.
  EXPECT_EQ(variable_of_csv_header("CAFÉ", {"café"}), "");
}

TEST(BulkRows, EveryRecordIsARowOfItsMappedNonEmptyFields) {
  // NAME maps to the same variable as name, other maps to none, and the fifth field of the last
  // record has no header at all.
  const CsvTable table{{"name", "email", "other", "NAME"},
                       {{"Ana", "", "x"}, {}, {"Bo", "bo@x.y", "z", "Bob"}, {"", "", "", "", "beyond"}}};
  const std::vector<BulkRow> rows = match_csv_rows(table, {"name", "email"});
  ASSERT_EQ(rows.size(), 4U);
  EXPECT_EQ(rows[0], (BulkRow{{"name", "Ana"}}));
  // An empty record still gives a row, so rows stay in step with records.
  EXPECT_EQ(rows[1], BulkRow{});
  // Two columns name one variable: the later non-empty field wins.
  EXPECT_EQ(rows[2], (BulkRow{{"name", "Bob"}, {"email", "bo@x.y"}}));
  EXPECT_EQ(rows[3], BulkRow{});
}

TEST(BulkRows, KeepsAtMostTheLimitAndSaysWhenItDroppedAny) {
  // Exactly 500 rows are not truncated; 501 is the first count that loses one.
  for (const auto& [count, kept, truncated] :
       {std::tuple{0UZ, 0UZ, false}, {500UZ, 500UZ, false}, {501UZ, 500UZ, true}, {600UZ, 500UZ, true}}) {
    std::vector<BulkRow> rows(count);
    // Marks the first row, to show that the cut takes rows from the end.
    if (count > 0) rows.front() = {{"n", "first"}};
    const BulkCsvImport limited = limit_bulk_rows(rows);
    EXPECT_EQ(limited.rows.size(), kept) << count;
    EXPECT_EQ(limited.truncated, truncated) << count;
    if (count > 0) {
      EXPECT_EQ(limited.rows.front().at("n"), "first");
    }
  }
}

}  // namespace
}  // namespace nuvra
