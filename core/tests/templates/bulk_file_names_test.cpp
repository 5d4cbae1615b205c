/*
 * Pins down how bulk output files get their names. A table of cases covers bulk_file_name, which
 * fills a pattern from a row, cleans the result and adds the extension; separate tests cover the
 * length limit and dedupe_file_names, which makes a whole list of names distinct.
 */
#include "core/templates/bulk_file_names.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace nuvra {
namespace {

struct FileNameCase {
  std::string_view pattern;
  BulkRow row;
  std::string_view extension;
  std::string_view name;
};

class BulkFileName : public ::testing::TestWithParam<FileNameCase> {};

TEST_P(BulkFileName, IsOnePlainComponent) {
  const FileNameCase& tested = GetParam();
  EXPECT_EQ(bulk_file_name(tested.pattern, tested.row, tested.extension), tested.name) << tested.pattern;
}

// A run of forbidden or control characters becomes one space, and a name with nothing left becomes
// Untitled. A placeholder without a value stays as written. The extension is added unless the name
// already ends in it in any case, so Invoice.DOCX is kept but Invoice.txt gains .docx. Windows
// device names get an underscore even before an extension, as in _nul.txt.docx, while COMA only
// resembles one. Literals are split after a hex escape because a following letter such as d would
// be read as part of it.
INSTANTIATE_TEST_SUITE_P(
    Rules, BulkFileName,
    ::testing::Values(
        FileNameCase{"{{name}} - offer", {{"name", "Ana/Bo"}}, "docx", "Ana Bo - offer.docx"},
        FileNameCase{"{{missing}}", {}, "docx", "{{missing}}.docx"},
        FileNameCase{"{{name}}", {{"name", " /:* "}}, "docx", "Untitled.docx"},
        FileNameCase{"a: b", {}, "txt", "a b.txt"},
        FileNameCase{"a\\b|c?d<e>f\"g", {}, "txt", "a b c d e f g.txt"},
        FileNameCase{"a\tb\nc\x7F"
                     "d\xC2\x85"
                     "e",
                     {},
                     "txt",
                     "a b c d e.txt"},
        FileNameCase{"a\x01\x1F"
                     "b",
                     {},
                     "txt",
                     "a b.txt"},
        FileNameCase{"..", {}, "docx", "...docx"}, FileNameCase{"ñ}~", {}, "docx", "ñ}~.docx"},
        FileNameCase{"Invoice.DOCX", {}, "docx", "Invoice.DOCX"},
        FileNameCase{"Invoice", {}, "docx", "Invoice.docx"},
        FileNameCase{"Invoice.txt", {}, "docx", "Invoice.txt.docx"},
        FileNameCase{"CON", {}, "docx", "_CON.docx"}, FileNameCase{"nul.txt", {}, "docx", "_nul.txt.docx"},
        FileNameCase{"Com1", {}, "txt", "_Com1.txt"}, FileNameCase{"lpt9.docx", {}, "docx", "_lpt9.docx"},
        FileNameCase{"COMA", {}, "docx", "COMA.docx"}, FileNameCase{"CONSOLE", {}, "docx", "CONSOLE.docx"}));

// The stem is limited to 200 bytes. After 199 x's the two-byte é would fill bytes 200 and 201, so
// it is dropped whole and the stem ends at 199.
TEST(BulkFileNames, ALongStemIsCutAtACharacterWithinTheLimit) {
  // "é" would end at byte 201.
  EXPECT_EQ(bulk_file_name(std::string(199, 'x') + "étail", {}, "docx"), std::string(199, 'x') + ".docx");
  // The cut may take the extension off; it comes back.
  EXPECT_EQ(bulk_file_name(std::string(250, 'y') + ".docx", {}, "docx"), std::string(200, 'y') + ".docx");
}

TEST(BulkFileNames, DedupeNumbersRepeatsIgnoringCase) {
  // Each name keeps its own spelling; only the comparison ignores case, so the third one counts as
  // the third Offer.docx.
  EXPECT_EQ(dedupe_file_names({"Offer.docx", "offer.DOCX", "Offer.docx"}),
            (std::vector<std::string>{"Offer.docx", "offer (2).DOCX", "Offer (3).docx"}));
  // The second name becomes A (2).docx, which the third input then collides with, so generated
  // names must count as taken too.
  EXPECT_EQ(dedupe_file_names({"A.docx", "A.docx", "A (2).docx"}),
            (std::vector<std::string>{"A.docx", "A (2).docx", "A (2) (2).docx"}));
  EXPECT_EQ(dedupe_file_names({"Untitled.docx", "Untitled.docx"}),
            (std::vector<std::string>{"Untitled.docx", "Untitled (2).docx"}));
  // Unicode lower case, not only ASCII.
  EXPECT_EQ(dedupe_file_names({"ÉTÉ.txt", "été.txt"}), (std::vector<std::string>{"ÉTÉ.txt", "été (2).txt"}));
  // No dot, or only a leading one: the number goes at the end.
  EXPECT_EQ(dedupe_file_names({"notes", "NOTES", ".env", ".ENV"}),
            (std::vector<std::string>{"notes", "NOTES (2)", ".env", ".ENV (2)"}));
}

}  // namespace
}  // namespace nuvra
