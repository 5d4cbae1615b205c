/*
 * Scans packages built in memory and checks the list of placeholder names that template_from_text
 * returns. The tests cover which XML counts as text, the order in which the parts are read and
 * what remains of a part that breaks off. A fault inside a part shortens the list, while a missing
 * body or an unreadable archive is an error with no list at all. One test calls
 * gather_template_part_text directly, to see the joined text from which the names are taken.
 */
#include "core/templates/docx_template_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/templates/placeholder_scan.h"
#include "core/tests/templates/docx_package.h"

namespace nuvra {
namespace {

using test::document_xml;
using test::header_xml;
using test::make_docx;
using test::paragraph;
using Names = std::vector<std::string>;

// The names come in the order they are first seen, without repeats. A scan that fails makes
// value() throw and ends the test.
Names scanned_names(std::string_view body, std::vector<test::PackageEntry> more = {}) {
  return template_from_text(make_docx(body, std::move(more)), false).value();
}

TEST(DocxTemplateScan, PlaceholdersAreReadFromTheTextElementsOfEachParagraph) {
  struct Case {
    std::string body;
    Names names;
  };
  // In the second case the pair opened by "{{first" closes after "{{x", in the next paragraph. It
  // is dropped for spanning two paragraphs and takes x with it, so y is the one name left.
  const Case cases[] = {
      // Split over two differently formatted runs.
      {"<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>Dear {{na</w:t></w:r><w:r><w:t>me}}, welcome</w:t></w:r></w:p>",
       {"name"}},
      // A "{{" pairs with the first "}}" after it, even one in the next paragraph.
      {paragraph("{{first") + paragraph("{{x}} name}}") + paragraph("{{y}}"), {"y"}},
      // A tab or a line break reads as a space, whether inside a text element or between two.
      {"<w:p><w:r><w:t>{{first</w:t><w:tab/><w:t>name}}</w:t><w:br/><w:t>{{a</w:t></w:r><w:r><w:cr/>"
       "<w:t>b}}</w:t></w:r></w:p>",
       {"first name", "a b"}},
      // Field instructions, deleted text and CDATA sections are not text; DrawingML text is.
      {"<w:p><w:r><w:instrText>{{i}}</w:instrText><w:delText>{{d}}</w:delText><w:t><![CDATA[{{c}}]]></w:t>"
       "</w:r></w:p><a:p><a:r><a:t>{{shape}}</a:t></a:r></a:p>",
       {"shape"}},
      // References are resolved before the placeholders are found.
      {paragraph("{{a&amp;b}} {{&#x41;&#66;}} {{&lt;x&gt;}}"), {"a&b", "AB", "<x>"}},
      // An empty paragraph still separates its neighbours.
      {"<w:p><w:r><w:t>{{a</w:t></w:r></w:p><w:p/><w:p><w:r><w:t>}}</w:t></w:r></w:p>", {}},
      {paragraph("{{ b }} {{a}} {{b}}"), {"b", "a"}},
  };
  for (const Case& c : cases) EXPECT_EQ(scanned_names(c.body), c.names) << c.body;
}

// Parts of equal rank ("header1" and "header01") keep their archive order.
TEST(DocxTemplateScan, HeadersComeFirstByNumberThenTheBodyThenFootersWhateverTheArchiveOrder) {
  // Header 1 gives b, header 01 z, header 2 a and header 10 e. The body adds c, as its a is
  // already listed, then footer 0 gives f and footer 1 d. Footnotes are not read, so n is missing.
  const Names names =
      scanned_names(paragraph("{{c}} {{a}}"), {
                                                  {"word/footer1.xml", header_xml(paragraph("{{d}}"))},
                                                  {"word/header2.xml", header_xml(paragraph("{{a}}"))},
                                                  {"word/footnotes.xml", header_xml(paragraph("{{n}}"))},
                                                  {"word/header10.xml", header_xml(paragraph("{{e}}"))},
                                                  {"word/header1.xml", header_xml(paragraph("{{b}}"))},
                                                  {"word/header01.xml", header_xml(paragraph("{{z}}"))},
                                                  {"word/footer0.xml", header_xml(paragraph("{{f}}"))},
                                              });
  EXPECT_EQ(names, (Names{"b", "z", "a", "e", "c", "f", "d"}));
}

TEST(DocxTemplateScan, APartThatBreaksOffListsTheNamesBeforeTheFault) {
  // The third placeholder is complete before the tag breaks off, so it still counts.
  EXPECT_EQ(
      scanned_names(paragraph("{{a}}") + paragraph("{{b}}") + "<w:p><w:r><w:t>{{c}}</w:t></w:r><w:r><w:t"),
      (Names{"a", "b", "c"}));
  // Here the wrong end tag cuts the text off at "{{b", before any closing braces. In the next two
  // lines a bad reference does the same to all the text after it.
  EXPECT_EQ(scanned_names(paragraph("{{a}}") + "<w:p><w:r><w:t>{{b</w:r>}}</w:t></w:p>"), (Names{"a"}));
  EXPECT_EQ(scanned_names(paragraph("{{a}} {{b &nope {{c}}")), (Names{"a"}));
  EXPECT_EQ(scanned_names(paragraph("{{a}} &#0; {{b}}")), (Names{"a"}));
  EXPECT_EQ(scanned_names(paragraph("{{a}}") + paragraph("{{b}}\xFF{{c}}")), (Names{"a", "b"}));
}

TEST(DocxTemplateScan, DocumentTypeEntitiesAreNeverExpanded) {
  const std::string body = paragraph("{{x&e;}} &lol9;");
  // If entities were expanded, e would close the placeholder early and open another, and lol9
  // would grow to 8 times 8, or 64, copies of "{{lol}}".
  const std::string xml =
      R"(<?xml version="1.0"?><!DOCTYPE w:document [<!ENTITY e "}} {{boom">)"
      R"(<!ENTITY lol "{{lol}}"><!ENTITY lol1 "&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;">)"
      R"(<!ENTITY lol9 "&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;">]>)"
      "<w:document><w:body>" +
      body + "</w:body></w:document>";
  // Both references leave nothing behind, so the text is "{{x}} " after the separator that starts
  // the paragraph.
  EXPECT_EQ(gather_template_part_text(xml), std::string(paragraph_separator) + "{{x}} ");
}

TEST(DocxTemplateScan, APackageWithoutItsBodyOrThatIsNoPackageIsUnparseable) {
  const auto unparseable = std::unexpected(TemplateScanError::Unparseable);
  // Entry names are compared with their case, so "Word/document.xml" is not the body, and a header
  // and a footer cannot stand in for it.
  EXPECT_EQ(template_from_text(test::make_zip({{"word/header1.xml", header_xml(paragraph("{{a}}"))},
                                               {"word/footer1.xml", header_xml(paragraph("{{b}}"))},
                                               {"Word/document.xml", document_xml(paragraph("{{c}}"))}}),
                               false),
            unparseable);
  EXPECT_EQ(template_from_text(as_byte_view(document_xml(paragraph("{{a}}"))), false), unparseable);
  // ZipReader opens zero bytes as an archive without entries, yet the scan must still refuse them.
  EXPECT_EQ(template_from_text({}, false), unparseable);

  // The entry is stored uncompressed so that "hello" can be found in the raw bytes. Changing it to
  // "jello" leaves valid XML, and the checksum is what gives the damage away.
  Bytes damaged = test::make_zip({{"word/document.xml", document_xml(paragraph("{{hello}}")), true}});
  const std::string_view text(reinterpret_cast<const char*>(damaged.data()), damaged.size());
  damaged[text.find("hello")] = 'j';
  EXPECT_EQ(template_from_text(damaged, false), unparseable);
}

}  // namespace
}  // namespace nuvra
