/*
 * Fills templates and compares the result with exact expected XML, so the tests fix which runs
 * change, how values are escaped and which bytes are carried over as read. Some tests pass one
 * part's XML straight to rewrite_template_part; the others build a package in memory, give it to
 * fill_docx_template and read the result back with the test zip helpers. Where filling must agree
 * with the scanner, the same package also goes through template_from_text. Each test builds its
 * own input, so they share no state and run in any order.
 */
#include "core/templates/docx_template_fill.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/templates/docx_template_scan.h"
#include "core/tests/templates/docx_package.h"

namespace nuvra {
namespace {

using test::document_xml;
using test::header_xml;
using test::make_docx;
using test::paragraph;

// The map drops the archive order and would keep the last of two equal names, so a test of entry
// order has to use read_zip directly. The list from read_zip lives until the loop ends, which is
// why its contents can be moved out.
std::map<std::string, std::string> filled_entries(const Bytes& package) {
  std::map<std::string, std::string> entries;
  for (auto& [name, content] : test::read_zip(package)) entries[name] = std::move(content);
  return entries;
}

// A failed rewrite makes value() throw, so a body that is malformed by mistake ends the test
// instead of being compared.
std::string rewritten_body(std::string_view body, const TemplateValues& values) {
  return rewrite_template_part(document_xml(body), values).value();
}

// The name is cut as "{{na" and "me}}". The value goes into the first run, which keeps its bold
// property, and the second run is left with ", welcome". The ampersand in the value must come out
// as "&amp;", or the part would no longer be well-formed XML.
TEST(DocxTemplateFill, APlaceholderSplitOverTwoRunsTakesTheFormattingOfTheRunWhereItBegins) {
  const Bytes package = make_docx(
      "<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>Dear {{na</w:t></w:r><w:r><w:t>me}}, welcome</w:t></w:r></w:p>");
  // The false argument selects the package route; plain UTF-8 text is filled with true.
  const Bytes filled = fill_docx_template(package, false, {{"name", "Ana & Bo"}}).value();
  EXPECT_EQ(
      filled_entries(filled).at("word/document.xml"),
      document_xml("<w:p><w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">Dear Ana &amp; Bo</w:t></w:r>"
                   "<w:r><w:t xml:space=\"preserve\">, welcome</w:t></w:r></w:p>"));
}

TEST(DocxTemplateFill, OnlyTheRunsOfACoveredPlaceholderAreRewritten) {
  struct Case {
    std::string_view name;
    std::string body;
    TemplateValues values;
    std::string expected;  // empty: the part comes back unchanged
  };
  // A rewritten text element gains this attribute because spaces at the edge of its new text could
  // otherwise be dropped by a reader. An element that already has its own xml:space keeps that
  // value, and untouched elements keep their start tag as it was.
  const std::string preserve = "<w:t xml:space=\"preserve\">";
  // "three runs" shows how text is shared out: "a{{", " na" and "me }}b" become "aX", an empty
  // text element and "b", so the emptied run stays in place. A name without a value is still
  // gathered into its first run, as "{{name}}". In a rewritten run, references are resolved and
  // then escaped again: "&#65;{{a}}&apos;&e;" gives "A1&apos;", where the unknown entity leaves
  // nothing. The dropped-character value is split after \x08 because a hex escape would otherwise
  // take in the letter b that follows.
  const Case cases[] = {
      {"one run",
       "<w:p><w:r><w:t>Hi {{name}}!</w:t></w:r><w:r><w:t>bye &amp; &#65;</w:t></w:r></w:p>",
       {{"name", "Ana"}},
       "<w:p><w:r>" + preserve + "Hi Ana!</w:t></w:r><w:r><w:t>bye &amp; &#65;</w:t></w:r></w:p>"},
      {"own xml:space kept",
       "<w:p><w:r><w:t xml:space=\"default\">{{a}}</w:t></w:r></w:p>",
       {{"a", " 1 "}},
       "<w:p><w:r><w:t xml:space=\"default\"> 1 </w:t></w:r></w:p>"},
      {"attribute added after the others",
       "<w:p><w:r><w:t w:rsid=\"00A1\" >{{a}}</w:t ></w:r></w:p>",
       {{"a", "1"}},
       "<w:p><w:r><w:t w:rsid=\"00A1\" xml:space=\"preserve\" >1</w:t></w:r></w:p>"},
      {"value escaped",
       paragraph("{{v}}"),
       {{"v", " a<b & c \"d\" 'e'>\t"}},
       "<w:p><w:r>" + preserve + " a&lt;b &amp; c &quot;d&quot; &apos;e&apos;&gt;\t</w:t></w:r></w:p>"},
      {"characters no document may hold dropped from a value",
       paragraph("{{v}}"),
       {{"v",
         "a\x01\x08"
         "b\x0B\x0C\x0E\x1F\x7F\t\n\rc\xEF\xBF\xBE\xEF\xBF\xBF\xED\xA0\x80\xEF\xBF\xBD\xF0\x9F\x98"
         "\x80"}},
       "<w:p><w:r>" + preserve + "ab\x7F\t\n\rc\xEF\xBF\xBD\xF0\x9F\x98\x80</w:t></w:r></w:p>"},
      {"value not scanned again",
       paragraph("{{a}}"),
       {{"a", "{{b}}"}, {"b", "z"}},
       "<w:p><w:r>" + preserve + "{{b}}</w:t></w:r></w:p>"},
      {"unknown name moves into its first run",
       "<w:p><w:r><w:t>{{na</w:t></w:r><w:r><w:t>me}} x</w:t></w:r></w:p>",
       {},
       "<w:p><w:r>" + preserve + "{{name}}</w:t></w:r><w:r>" + preserve + " x</w:t></w:r></w:p>"},
      {"three runs",
       "<w:p><w:r><w:t>a{{</w:t></w:r><w:r><w:t> na</w:t></w:r><w:r><w:t>me }}b</w:t></w:r></w:p>",
       {{"name", "X"}},
       "<w:p><w:r>" + preserve + "aX</w:t></w:r><w:r>" + preserve + "</w:t></w:r><w:r>" + preserve +
           "b</w:t></w:r></w:p>"},
      {"several in one run",
       "<w:p><w:r><w:t>{{a}} and {{b</w:t></w:r><w:r><w:t>}} end {{c}}</w:t></w:r></w:p>",
       {{"a", "A"}, {"b", "B"}},
       "<w:p><w:r>" + preserve + "A and B</w:t></w:r><w:r>" + preserve + " end {{c}}</w:t></w:r></w:p>"},
      {"references resolved in a rewritten run",
       paragraph("&#65;{{a}}&apos;&e;"),
       {{"a", "1"}},
       "<w:p><w:r>" + preserve + "A1&apos;</w:t></w:r></w:p>"},
      {"drawing text",
       "<a:p><a:r><a:t>{{a}}</a:t></a:r></a:p>",
       {{"a", "1"}},
       "<a:p><a:r><a:t xml:space=\"preserve\">1</a:t></a:r></a:p>"},
      {"empty name passed over", paragraph("{{}} {{ }}"), {{"", "E"}, {" ", "S"}}, ""},
      {"tab inside",
       "<w:p><w:r><w:t>{{first</w:t><w:tab/><w:t>name}}</w:t></w:r></w:p>",
       {{"first name", "X"}},
       ""},
      {"break between runs",
       "<w:p><w:r><w:t>{{a</w:t></w:r><w:r><w:br/><w:t>}}</w:t></w:r></w:p>",
       {{"a", "X"}},
       ""},
      {"two paragraphs", paragraph("{{a") + paragraph("}}"), {{"a", "X"}}, ""},
      {"unclosed", paragraph("{{a} and {{b"), {{"a", "X"}, {"b", "Y"}}, ""},
      {"text of an element that is no run between",
       "<w:p><w:r><w:t>{{a</w:t><w:t>b<!-- c --></w:t><w:t>}}</w:t></w:r></w:p>",
       {{"ab", "X"}},
       ""},
      {"markup inside a text element",
       paragraph("{{a<!-- note -->}}") + paragraph("{{a<![CDATA[]]>}}"),
       {{"a", "X"}},
       ""},
      {"outside any paragraph", "<w:r><w:t>{{a}}</w:t></w:r>", {{"a", "X"}}, ""},
      {"end tags written plainly, other tags as read",
       "<w:p ><w:r><w:t >plain</w:t\n></w:r ></w:p\t>",
       {{"a", "X"}},
       "<w:p ><w:r><w:t >plain</w:t></w:r></w:p>"},
  };
  // The cases that come back unchanged mark the limits of filling. A tab or break inside a
  // placeholder blocks it, although the scanner reads the tab as a space and lists "first name",
  // so a listed name is not certain to be filled. A comment or CDATA section inside a text element
  // also blocks a placeholder that needs that element. End tags are rebuilt from their name even
  // when nothing is filled, so "</w:t\n>" becomes "</w:t>".
  for (const Case& c : cases) {
    EXPECT_EQ(rewritten_body(c.body, c.values), document_xml(c.expected.empty() ? c.body : c.expected))
        << c.name;
  }
}

// A text box puts whole paragraphs inside a run of another paragraph. The inner ones are filled,
// while the outer paragraph keeps its own placeholders, both before and after the box. The
// paragraph that follows is filled again, so the nesting must not leave any state behind.
TEST(DocxTemplateFill, ParagraphsInsideAParagraphAreFilledAndTheOuterOneKeepsEveryEvent) {
  // This string, with its "{{a}}", is used in both the input and the expected output, and so is
  // outer_end.
  const std::string outer_start =
      "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:t>outer {{a}}</w:t></w:r>";
  // The same content is written twice, as the preferred choice and as the fallback. A reader shows
  // one of the two, so both copies must be filled or the visible text would depend on the reader.
  const auto text_box = [](std::string_view inner) {
    return "<w:r><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:txbxContent>" + std::string(inner) +
           "</w:txbxContent></mc:Choice><mc:Fallback><w:pict><w:txbxContent>" + std::string(inner) +
           "</w:txbxContent></w:pict></mc:Fallback></mc:AlternateContent></w:r>";
  };
  const std::string outer_end = "<w:r><w:t>tail {{a}}</w:t></w:r></w:p>";
  const std::string body =
      outer_start + text_box(paragraph("inner {{a}}")) + outer_end + paragraph("after {{a}}");
  const std::string expected = outer_start +
                               text_box("<w:p><w:r><w:t xml:space=\"preserve\">inner 1</w:t></w:r></w:p>") +
                               outer_end + "<w:p><w:r><w:t xml:space=\"preserve\">after 1</w:t></w:r></w:p>";
  EXPECT_EQ(rewritten_body(body, {{"a", "1"}}), document_xml(expected));
}

TEST(DocxTemplateFill, TemplatePartsAreFilledAndEveryOtherEntryKeepsItsContentRecompressedAndDated) {
  // The length 15 is needed because the literal holds two NUL bytes: ten bytes of header and then
  // the five of "{{a}}". Without it the string would stop at the first NUL and lose the
  // placeholder that must survive in binary data.
  const std::string image = std::string("\x89PNG\r\n\x1a\n\0\0{{a}}", 15) + std::string(300, '\xEE');
  // Footnotes, comments, styles and the header without a number all hold a placeholder and must
  // still come back unchanged. The flag true stores an entry uncompressed, which lets the method
  // check below prove that it was compressed anew.
  const std::vector<test::PackageEntry> more{
      {"word/styles.xml", "<w:styles>{{a}}</w:styles>", true},
      {"word/footnotes.xml", header_xml(paragraph("{{a}}"))},
      {"word/comments.xml", header_xml(paragraph("{{a}}"))},
      {"word/header3.xml", header_xml(paragraph("{{a}}"))},
      {"word/header.xml", header_xml(paragraph("{{a}}"))},
      {"word/footer1.xml", header_xml(paragraph("x {{ a }}"))},
      {"word/media/image1.png", image, true},
      {"customXml/", ""},
  };
  const Bytes package = make_docx(paragraph("{{a}}"), more);
  const Bytes filled = fill_docx_template(package, false, {{"a", "1"}}).value();

  const auto source = test::read_zip(package);
  const auto result = test::read_zip(filled);
  // The loop indexes both lists together, so a differing count has to stop the test here.
  ASSERT_EQ(result.size(), source.size());
  for (std::size_t index = 0; index < source.size(); ++index) {
    const auto& [name, content] = source[index];
    EXPECT_EQ(result[index].first, name);
    if (name == "word/document.xml" || name == "word/header3.xml" || name == "word/footer1.xml") {
      EXPECT_NE(result[index].second, content) << name;
      EXPECT_NE(result[index].second.find("<w:t xml:space=\"preserve\">"), std::string::npos) << name;
      EXPECT_EQ(result[index].second.find("{{"), std::string::npos) << name;
    } else {
      EXPECT_EQ(result[index].second, content) << name;
    }
  }
  // The DOS date 0x0021 is year 0, month 1, day 1, counted from 1980. The upper half of the
  // attributes holds the Unix mode of a regular file, 0644, and the folder entry "customXml/" gets
  // the same.
  for (const auto& entry : test::central_directory(filled)) {
    EXPECT_EQ(entry.method, ZIP_CM_DEFLATE) << entry.name;
    EXPECT_EQ(entry.dos_date, 0x0021) << entry.name;
    EXPECT_EQ(entry.dos_time, 0) << entry.name;
    EXPECT_EQ(entry.external_attributes, 0100644u << 16) << entry.name;
  }
}

TEST(DocxTemplateFill, WithoutValuesThePackageKeepsItsVisibleTextAndNames) {
  const std::string body =
      "<w:p><w:r><w:t>Dear {{na</w:t></w:r><w:r><w:t>me}}, {{ x }}&amp;</w:t></w:r></w:p>" +
      paragraph("{{a") + paragraph("b}} '{{c}}'");
  const Bytes package = make_docx(body, {{"word/header1.xml", header_xml(paragraph("{{h}}"))}});
  const Bytes filled = fill_docx_template(package, false, {}).value();
  // Names without a value must survive the rewrite, so a filled package can be scanned again with
  // the same result.
  EXPECT_EQ(template_from_text(filled, false).value(), template_from_text(package, false).value());
  const auto before = filled_entries(package);
  const auto after = filled_entries(filled);
  for (const std::string name : {"word/document.xml", "word/header1.xml"}) {
    // The XML does change, since a split name is joined in its first run and xml:space is added.
    // The text gathered from it must not.
    EXPECT_NE(after.at(name), before.at(name));
    EXPECT_EQ(gather_template_part_text(after.at(name)), gather_template_part_text(before.at(name))) << name;
  }
}

TEST(DocxTemplateFill, MalformedPartsAndPackagesWithoutABodyFail) {
  const auto failed = std::unexpected(TemplateFillError::RewriteFailed);
  const std::string good = paragraph("{{a}}");
  // The first five packages have a valid placeholder in the body before or beside the fault, which
  // shows that one bad template part fails the whole fill with no partial result. The scanner
  // differs here: it lists the names before the fault. The last two have no entry named exactly
  // "word/document.xml"; the trailing slash makes it another name.
  const Bytes packages[] = {
      make_docx(good + "<w:p><w:r><w:t>{{b}}</w:t></w:r><w:r><w:t"),  // breaks off in a tag
      make_docx(good + "<w:p><w:r><w:t>{{b</w:r></w:t></w:p>"),       // mismatched end tag
      make_docx(good + "<w:p><w:r><w:t>a & b</w:t></w:r></w:p>"),     // bare ampersand
      make_docx(good + "<w:p><w:r><w:t>\xC3\x28</w:t></w:r></w:p>"),  // not UTF-8
      make_docx(good, {{"word/footer2.xml", "<w:ftr><w:p>"}}),        // a footer that stays open
      test::make_zip({{"word/header1.xml", header_xml(good)}}),
      test::make_zip({{"word/document.xml/", document_xml(good)}}),
  };
  for (const Bytes& package : packages) EXPECT_EQ(fill_docx_template(package, false, {{"a", "1"}}), failed);
  EXPECT_EQ(fill_docx_template(as_byte_view(document_xml(good)), false, {}), failed);
  EXPECT_EQ(rewrite_template_part("<w:p><w:r><w:t>{{a}}</w:t></w:r>", {{"a", "1"}}), failed);
  // The same bad part in a footnote is carried over untouched.
  EXPECT_TRUE(
      fill_docx_template(make_docx(good, {{"word/footnotes.xml", "<w:ftr><w:p>"}}), false, {}).has_value());
}

// A package is untrusted: one that inflates past 64 MiB in a part, whatever size it declares, or that
// holds more than 10,000 entries, is refused before it is read whole.
TEST(DocxTemplateFill, PackagesPastTheReadersLimitsFailBothScanAndFill) {
  const auto expect_refused = [](const Bytes& package, std::string_view what) {
    EXPECT_EQ(template_from_text(package, false), std::unexpected(TemplateScanError::Unparseable)) << what;
    EXPECT_EQ(fill_docx_template(package, false, {}), std::unexpected(TemplateFillError::RewriteFailed))
        << what;
  };
  // Spaces after the root element are allowed in XML, so the part stays well-formed at any size,
  // and size alone can be the reason for a refusal. They also compress to very little.
  const auto padded_body = [](std::size_t padding) {
    std::string xml = document_xml(paragraph("{{a}}"));
    xml.append(padding, ' ');
    return test::make_zip({{"word/document.xml", std::move(xml)}});
  };
  EXPECT_EQ(template_from_text(padded_body(8 << 20), false).value(), std::vector<std::string>{"a"});
  // 64 << 20 is 67,108,864 spaces, and the document's own XML in front of them takes the part just
  // over 64 MiB. The 8 MiB part above passes.
  const Bytes bomb = padded_body(64 << 20);
  expect_refused(bomb, "inflates past 64 MiB");
  Bytes lying = bomb;
  // The directory now claims 4,096 bytes, so a check of the declared size would let the part
  // through.
  test::declare_uncompressed_size(lying, 4096);
  EXPECT_EQ(template_from_text(lying, false), std::unexpected(TemplateScanError::Unparseable))
      << "declares 4 KiB";

  std::vector<test::PackageEntry> entries{{"word/document.xml", document_xml(paragraph("{{a}}"))}};
  // The body and 9,999 media entries make exactly 10,000, which is still accepted. The next push
  // makes 10,001.
  for (int index = 1; index < 10'000; ++index)
    entries.push_back({"word/media/" + std::to_string(index), "x", true});
  EXPECT_TRUE(template_from_text(test::make_zip(entries), false).has_value());
  entries.push_back({"word/media/one-too-many", "x", true});
  expect_refused(test::make_zip(entries), "10,001 entries");
}

}  // namespace
}  // namespace nuvra
