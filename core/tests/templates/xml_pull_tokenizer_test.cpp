/*
 * Drives XmlPullTokenizer over whole inputs and checks the events it gives, the bytes each one
 * keeps and the point at which malformed input stops it. The first two tests and the attribute
 * test read through read_all_events, which collects events until the end or a fault. The rest
 * covers the helpers for character data, escaping, attributes and local names, on which text can
 * be read and written back.
 */
#include "core/templates/xml_pull_tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace nuvra {
namespace {

// The events read before a fault are kept when failed is set, so a test can count them.
struct ReadEvents {
  std::vector<XmlEvent> events;
  bool failed = false;
};

// A call to next() has three outcomes: an error, an event, or an empty optional at the proper end
// of the input.
ReadEvents read_all_events(std::string_view xml) {
  ReadEvents read;
  XmlPullTokenizer tokenizer(xml);
  while (true) {
    const auto event = tokenizer.next();
    if (!event) {
      read.failed = true;
      // A failed reader stays failed.
      EXPECT_FALSE(tokenizer.next().has_value());
      return read;
    }
    if (!*event) return read;
    read.events.push_back(**event);
  }
}

TEST(XmlPullTokenizer, EveryEventKeepsItsBytesSoThatTheEventsRebuildTheInputExactly) {
  // The document type holds ">" or "]" inside an entity value, a comment and a processing
  // instruction. None of these may end it; the "]>" after them does.
  const std::string xml =
      "\xEF\xBB\xBF<?xml version='1.0' encoding=\"UTF-8\"?>\r\n"
      "<!DOCTYPE d [ <!ENTITY e \"a > b\"> <!-- ] > --> <?pi ]>?> ]>\n"
      "<?mso-application progid=\"Word.Document\"?>"
      "<w:d xmlns:w='urn:x' a = \"1\"\tb='&quot;&#60;'><!-- note -->"
      "<w:p ><w:t xml:space=\"preserve\"> x &amp; &#x20AC;&e;</w:t ><w:br/><w:tab />"
      "<![CDATA[<not a tag>]]>\xC3\xA9</w:p\n></w:d>\n";
  const ReadEvents read = read_all_events(xml);
  ASSERT_FALSE(read.failed);
  std::string rebuilt;
  std::vector<XmlEventKind> kinds;
  for (const XmlEvent& event : read.events) {
    rebuilt += event.raw;
    kinds.push_back(event.kind);
  }
  // Nothing may be lost or normalised, whether the byte order mark, the line ends or the spaces
  // inside tags, because a rewriter copies unchanged events from their raw bytes.
  EXPECT_EQ(rebuilt, xml);
  using enum XmlEventKind;
  // The byte order mark is the first Text event. A CDATA section is an event of its own, apart
  // from the text that follows it.
  EXPECT_EQ(kinds,
            (std::vector<XmlEventKind>{Text, Declaration, Text, DocumentType, Text, ProcessingInstruction,
                                       StartTag, Comment, StartTag, StartTag, Text, EndTag, EmptyElementTag,
                                       EmptyElementTag, CData, Text, EndTag, EndTag, Text}));
  EXPECT_EQ(read.events[6].name, "w:d");
  // attributes_end is the offset in raw behind the last attribute, before any space and the
  // closing bracket. A new attribute can be inserted there: for "<w:tab />" the rest is " />".
  EXPECT_EQ(read.events[6].raw.substr(read.events[6].attributes_end), ">");
  EXPECT_EQ(read.events[9].raw.substr(0, read.events[9].attributes_end), "<w:t xml:space=\"preserve\"");
  EXPECT_EQ(read.events[11].name, "w:t");
  EXPECT_EQ(read.events[13].raw.substr(read.events[13].attributes_end), " />");
  EXPECT_EQ(read.events[16].raw, "</w:p\n>");
}

TEST(XmlPullTokenizer, MalformedInputFailsAfterTheEventsBeforeTheFault) {
  struct Case {
    std::string_view xml;
    std::size_t events_before;
  };
  // The count shows how far reading gets. "<a>x & y</a>" gives the start tag and the text "x "
  // before the bare ampersand fails, hence 2. An unclosed "<a>" still gives its event, and the
  // failure comes at the end of the input.
  const Case cases[] = {
      {"<a>", 1},              // never closed
      {"<a><b></a>", 2},       // closed out of order
      {"<a></A>", 1},          // names are compared exactly
      {"</a>", 0},             // nothing open
      {"<a><b", 1},            // breaks off in a tag
      {"<a><b x='1", 1},       // ... in an attribute value
      {"<a b=1/>", 0},         // unquoted value
      {"<a b='1'c='2'/>", 0},  // no space between attributes
      {"<a b/>", 0},           // attribute without a value
      {"<a b='<'/>", 0},       // '<' in a value
      {"<a b='&x'/>", 0},      // unfinished reference in a value
      {"<a / >", 0},
      {"<1a/>", 0},
      {"< a/>", 0},
      {"<a>x & y</a>", 2},  // bare ampersand, after the character data before it
      {"<a>& y</a>", 1},
      {"<a>&#0;</a>", 1},        // not a character XML allows
      {"<a>&#xD800;</a>", 1},    // surrogate
      {"<a>&#x110000;</a>", 1},  // beyond Unicode
      {"<a>&#99999999999999999999;</a>", 1},
      {"<a>&#x;</a>", 1},
      {"<a>&#12a;</a>", 1},
      {"<a>&;</a>", 1},
      {"<a>ok\xFF</a>", 2},  // ill-formed UTF-8 ends the input there
      {"<a>\xC3</a>", 1},
      {"<a><!-- x</a>", 1},
      {"<a><![CDATA[ x</a>", 1},
      {"<a><?pi x</a>", 1},
      {"<a><?</a>", 1},
      {"<a><!ELEMENT a></a>", 1},
      {"<!DOCTYPE d [ <!ENTITY e 'x'>", 0},
      {"<!DOCTYPE d '", 0},
      {"<a></a", 1},
  };
  for (const Case& c : cases) {
    const ReadEvents read = read_all_events(c.xml);
    EXPECT_TRUE(read.failed) << c.xml;
    EXPECT_EQ(read.events.size(), c.events_before) << c.xml;
  }
}

TEST(XmlPullTokenizer, ReferencesResolveToTheirCharactersAndUnknownEntitiesToNothing) {
  std::string text;
  // Named, decimal and hexadecimal references resolve to UTF-8, so &#x1F600; becomes four bytes.
  // The names nbsp and e are not among the five XML predefines, and they vanish without an error.
  append_xml_character_data("a&lt;&gt;&amp;&apos;&quot;&#65;&#x42;&#x1F600;&nbsp;&e;z", text);
  EXPECT_EQ(text, "a<>&'\"AB\xF0\x9F\x98\x80z");

  std::string escaped;
  // The five markup characters are escaped; tab, line feed and non-ASCII bytes pass through.
  append_xml_escaped("a<b & \"c\" 'd'>\t\n\xC3\xA9", escaped);
  EXPECT_EQ(escaped, "a&lt;b &amp; &quot;c&quot; &apos;d&apos;&gt;\t\n\xC3\xA9");
}

TEST(XmlPullTokenizer, AttributeNamesAreMatchedExactlyAndLocalNamesFollowTheFirstColon) {
  // The first w:t has "xml:space" as a value and "xml:spaces" as a name, and neither may match.
  // The second has a line break before the name and spaces around the equals sign, and it must
  // match.
  const ReadEvents read =
      read_all_events("<r><w:t a='xml:space' xml:spaces=\"x\"/><w:t\nxml:space = 'default'/><t/></r>");
  ASSERT_EQ(read.events.size(), 5u);
  EXPECT_FALSE(xml_tag_has_attribute(read.events[1], "xml:space"));
  EXPECT_TRUE(xml_tag_has_attribute(read.events[1], "a"));
  EXPECT_TRUE(xml_tag_has_attribute(read.events[2], "xml:space"));
  EXPECT_FALSE(xml_tag_has_attribute(read.events[3], "xml:space"));

  // Word and drawing paragraphs share the local name "p", whatever their prefix.
  EXPECT_EQ(xml_local_name("w:p"), "p");
  EXPECT_EQ(xml_local_name("a:p"), "p");
  EXPECT_EQ(xml_local_name("p"), "p");
  EXPECT_EQ(xml_local_name("a:b:t"), "b:t");
}

}  // namespace
}  // namespace nuvra
