/*
 * Fixes the placeholder rules on plain strings, below any XML: collect_placeholder_names lists the
 * names and substitute_placeholders puts in the values. A further test takes the same rules
 * through template_from_text and fill_docx_template in their plain-text mode. The last one checks
 * how package entries are chosen and ranked by name, which decides the order in which names from
 * several parts are listed.
 */
#include "core/templates/placeholder_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/templates/docx_template_fill.h"
#include "core/templates/docx_template_parts.h"
#include "core/templates/docx_template_scan.h"

namespace nuvra {
namespace {

TEST(PlaceholderScan, NamesAreTrimmedListedOnceInOrderAndFollowTheFirstClosingBraces) {
  struct Case {
    std::string_view text;
    std::vector<std::string> names;
  };
  // A placeholder runs from the first "{{" to the first "}}" after it, and the search goes on
  // behind that. So "{{a {{b}} c}}" gives the name "a {{b", and " c}}" is plain text. Space is
  // trimmed at the ends but kept as written inside, which makes "first  name" and "first name" two
  // names.
  const Case cases[] = {
      {"Dear {{ Name }},", {"Name"}},
      {"{{a}} and {{ a }} and {{a}}", {"a"}},
      {"{{b}} {{a}} {{b}} {{c}}", {"b", "a", "c"}},
      {"{{Name}} {{NAME}} {{name}}", {"Name", "NAME", "name"}},
      {"{{first  name}} {{first name}}", {"first  name", "first name"}},
      {"{{}} {{   }} {{\t\n}}", {}},
      {"Hi {{x", {}},
      {"{{x}", {}},
      {"{{x} }", {}},
      {"{{{a}}", {"{a"}},
      {"{{a}}}", {"a"}},
      {"{{a {{b}} c}}", {"a {{b"}},
      {"}} {{a}} {{", {"a"}},
      // Unicode White_Space is trimmed: NO-BREAK SPACE, NEXT LINE, IDEOGRAPHIC SPACE, EM SPACE.
      {"{{\xC2\xA0x\xE3\x80\x80}} {{\xC2\x85y\xE2\x80\x83}}", {"x", "y"}},
      // ZERO WIDTH SPACE is no White_Space.
      {"{{\xE2\x80\x8Bz}}", {"\xE2\x80\x8Bz"}},
      // A placeholder holding a paragraph separator spans two paragraphs.
      {"{{first\xEE\x80\x80name}} {{x}}", {"x"}},
      {"{{first\xEE\x80\x80{{x}} name}}", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(collect_placeholder_names(c.text), c.names) << c.text;
}

TEST(PlaceholderScan, SubstitutionReplacesKnownNamesLiterallyAndKeepsEverythingElseAsWritten) {
  struct Case {
    std::string_view text;
    TemplateValues values;
    std::string_view filled;
  };
  // Values go in as they are, without escaping and without a second search, so a value of "{{b}}"
  // stays even though b has a value too. In "{{{a}}}" the name is "{a" and the last brace is left
  // over, giving "1}". A name without a value keeps its inner spaces.
  const Case cases[] = {
      {"Dear {{ Name }},", {{"Name", "Ana"}}, "Dear Ana,"},
      {"{{a}} and {{ a }} and {{a}}", {{"a", "1"}}, "1 and 1 and 1"},
      {"{{}} {{   }}", {{"x", "1"}}, "{{}} {{   }}"},
      {"{{}}|{{  }}", {{"", "E"}}, "E|E"},
      {"Hi {{x", {{"x", "1"}}, "Hi {{x"},
      {"{{x}", {{"x", "1"}}, "{{x}"},
      {"{{ y }} {{x}}", {{"x", "1"}}, "{{ y }} 1"},
      {"{{a}}", {{"a", "{{b}}"}, {"b", "z"}}, "{{b}}"},
      {"{{Name}} {{NAME}}", {{"name", "x"}}, "{{Name}} {{NAME}}"},
      {"{{a {{b}} c}}", {{"a {{b", "X"}, {"b", "no"}}, "X c}}"},
      {"{{{a}}}", {{"{a", "1"}, {"a", "2"}}, "1}"},
      {"<{{v}}>", {{"v", " & <b> "}}, "< & <b> >"},
      {"", {{"a", "1"}}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(substitute_placeholders(c.text, c.values), c.filled) << c.text;
}

TEST(PlaceholderScan, TextTemplatesMustBeUtf8AndAreFilledWithoutEscaping) {
  const std::string text = "Hi {{name}}, {{ when }}\xE2\x82\xAC";
  EXPECT_EQ(template_from_text(as_byte_view(text), true).value(), (std::vector<std::string>{"name", "when"}));
  const Bytes filled = fill_docx_template(as_byte_view(text), true, {{"name", "<b>"}}).value();
  EXPECT_EQ(as_text_view(filled), "Hi <b>, {{ when }}\xE2\x82\xAC");
  // Empty text is a valid template with no names, while an empty package is an error.
  EXPECT_EQ(template_from_text({}, true).value(), std::vector<std::string>{});

  // The samples are a wrong continuation byte, an overlong form, a character cut short, a
  // surrogate and a value beyond U+10FFFF. A valid "{{a}}" beside the fault does not help: text
  // has no partial result, unlike a package part.
  for (const std::string_view bad :
       {"{{a}} \xC3\x28", "\xC0\xAF{{a}}", "{{a}}\xE2\x82", "\xED\xA0\x80", "\xF4\x90\x80\x80"}) {
    EXPECT_EQ(template_from_text(as_byte_view(bad), true), std::unexpected(TemplateScanError::Unparseable));
    EXPECT_EQ(fill_docx_template(as_byte_view(bad), true, {{"a", "1"}}),
              std::unexpected(TemplateFillError::RewriteFailed));
  }
}

TEST(DocxTemplateParts, OnlyTheBodyAndNumberedHeadersAndFootersAreTemplatePartsSortedHeadersFirst) {
  struct Case {
    std::string_view name;
    bool part;
    TemplatePartOrder order;
  };
  // The order is a group and a number: 0 for headers, 1 for the body, 2 for footers and 3 for
  // everything else. 4294967295 is the largest 32-bit number; one more no longer fits and counts
  // as 0, but the entry is still a template part.
  const Case cases[] = {
      {"word/document.xml", true, {1, 0}},
      {"word/header1.xml", true, {0, 1}},
      {"word/header12.xml", true, {0, 12}},
      {"word/header007.xml", true, {0, 7}},
      {"word/footer2.xml", true, {2, 2}},
      {"word/footer4294967295.xml", true, {2, 4294967295u}},
      {"word/footer4294967296.xml", true, {2, 0}},
      {"word/header99999999999999999999.xml", true, {0, 0}},
      {"word/header.xml", false, {3, 0}},
      {"word/footer.xml", false, {3, 0}},
      {"word/header1a.xml", false, {3, 0}},
      {"word/header+1.xml", false, {3, 0}},
      {"word/header1.XML", false, {3, 0}},
      {"Word/document.xml", false, {3, 0}},
      {"word/Document.xml", false, {3, 0}},
      {"/word/document.xml", false, {3, 0}},
      {"word/document.xml.rels", false, {3, 0}},
      {"word/_rels/document.xml.rels", false, {3, 0}},
      {"word/footnotes.xml", false, {3, 0}},
      {"word/endnotes.xml", false, {3, 0}},
      {"word/comments.xml", false, {3, 0}},
      {"word/styles.xml", false, {3, 0}},
      {"word/sub/header1.xml", false, {3, 0}},
      {"header1.xml", false, {3, 0}},
      {"", false, {3, 0}},
  };
  // Both functions are checked on the same name because they must agree: an entry the filter
  // rejects is in group 3.
  for (const Case& c : cases) {
    EXPECT_EQ(docx_zip_entry_filter(c.name), c.part) << c.name;
    EXPECT_EQ(template_part_order(c.name), c.order) << c.name;
  }
  // Numbers are compared by value, since as text "10" would sort before "9".
  EXPECT_LT(template_part_order("word/header9.xml"), template_part_order("word/header10.xml"));
  EXPECT_LT(template_part_order("word/header10.xml"), template_part_order("word/document.xml"));
  EXPECT_LT(template_part_order("word/document.xml"), template_part_order("word/footer1.xml"));
}

}  // namespace
}  // namespace nuvra
