/*
 * Checks the CSV reader against small texts, each listed with the headers and records it must
 * give. The first record supplies the headers and the rest are returned as they stand, with no
 * padding or trimming to the header count. Malformed quoting is read leniently, whereas bytes that
 * are not UTF-8 make the whole read fail.
 */
#include "core/templates/csv_table.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace nuvra {
namespace {

using CsvRecordList = std::vector<std::vector<std::string>>;

struct CsvCase {
  // Names the case in failure messages only; it is not part of the input.
  std::string_view label;
  std::string_view text;
  std::vector<std::string> headers;
  CsvRecordList records;
};

class CsvTableReads : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvTableReads, IntoHeadersAndRecords) {
  const CsvCase& tested = GetParam();
  const auto table = read_csv_table(tested.text);
  // Must hold before the table is dereferenced below.
  ASSERT_TRUE(table) << tested.label;
  EXPECT_EQ(table->headers, tested.headers) << tested.label;
  EXPECT_EQ(table->records, tested.records) << tested.label;
}

// In the doubled quote case the text ends in three quotes: two stand for one literal quote and the
// third closes the field. A quote opens a field only at its start, so ab"c keeps its quote. An
// empty line gives no record, but a line holding just a pair of quotes gives one empty field.
INSTANTIATE_TEST_SUITE_P(
    Rfc4180, CsvTableReads,
    ::testing::Values(
        CsvCase{"empty file", "", {}, {}}, CsvCase{"byte-order mark alone", "\xEF\xBB\xBF", {}, {}},
        CsvCase{"header only", "name,email\n", {"name", "email"}, {}},
        CsvCase{"byte-order mark before the first header", "\xEF\xBB\xBFname\nAna", {"name"}, {{"Ana"}}},
        CsvCase{"comma inside quotes", "name\n\"Smith, John\"\n", {"name"}, {{"Smith, John"}}},
        CsvCase{"line break inside quotes", "note\n\"one\r\ntwo\"\n", {"note"}, {{"one\r\ntwo"}}},
        CsvCase{"doubled quote", "q\n\"say \"\"hi\"\"\"\n", {"q"}, {{"say \"hi\""}}},
        CsvCase{"quote inside an unquoted field", "q\nab\"c\n", {"q"}, {{"ab\"c"}}},
        CsvCase{"text after a closing quote", "q\n\"ab\"cd,e\n", {"q"}, {{"abcd", "e"}}},
        CsvCase{"quote never closed", "q\n\"open, to the end\nstill", {"q"}, {{"open, to the end\nstill"}}},
        CsvCase{"CR, LF and CRLF line ends", "a\r1\n2\r\n3", {"a"}, {{"1"}, {"2"}, {"3"}}},
        CsvCase{"blank lines are no records", "a\n\n1\r\n\r\n\n2\n", {"a"}, {{"1"}, {"2"}}},
        CsvCase{"fields are not trimmed", " a , b \n 1 ,\n", {" a ", " b "}, {{" 1 ", ""}}},
        CsvCase{"records of any length", "a,b\n1\n1,2,3\n", {"a", "b"}, {{"1"}, {"1", "2", "3"}}},
        CsvCase{"a quoted empty field keeps the line", "a\n\"\"\n", {"a"}, {{""}}}));

TEST(CsvTable, RefusesAFieldThatIsNotUtf8) {
  // C3 opens a two-byte character, but a comma follows instead of the second byte.
  EXPECT_EQ(read_csv_table("name\n\xC3,x\n").error(), CsvError::NotUtf8);
  // FF occurs nowhere in UTF-8; here it sits in a header, so headers are checked as well as
  // records.
  EXPECT_EQ(read_csv_table("n\xFF\nAna\n").error(), CsvError::NotUtf8);
  EXPECT_TRUE(read_csv_table("nombre\nJosé\n"));
}

}  // namespace
}  // namespace nuvra
