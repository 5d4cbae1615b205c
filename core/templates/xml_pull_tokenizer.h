#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nuvra {

// A small pull reader for the XML parts of a DOCX package. Each event keeps the bytes it was read
// from, so that a writer can hand back whatever it does not change byte for byte. It checks what the
// template code relies on: tags close in order, references are well-formed, the text is UTF-8; it
// never reads a DTD, let alone expands its entities (a reference to one resolves to nothing).

enum class XmlEventKind : std::uint8_t {
  StartTag,
  EmptyElementTag,
  EndTag,
  Text,  // character data between markup, references included as written
  CData,
  Comment,
  Declaration,  // <?xml ...?>
  ProcessingInstruction,
  DocumentType,
};

struct XmlEvent {
  XmlEventKind kind = XmlEventKind::Text;
  std::string_view raw;   // the event's bytes exactly as read; a view into the tokenizer's input
  std::string_view name;  // tags only: the qualified name, "w:t"
  // Start and empty-element tags: the offset in `raw` just past the name and the last attribute, where
  // another attribute can be added.
  std::size_t attributes_end = 0;
};

enum class XmlError : std::uint8_t {
  Malformed,  // broken markup, a mismatched or missing end tag, a bad reference, ill-formed UTF-8
};

class XmlPullTokenizer {
 public:
  // The input must outlive the tokenizer and the events it hands out.
  explicit XmlPullTokenizer(std::string_view xml);

  // The next event; none once the whole input is read and every element closed. After a failure every
  // call fails.
  [[nodiscard]] std::expected<std::optional<XmlEvent>, XmlError> next();

 private:
  [[nodiscard]] std::expected<XmlEvent, XmlError> read_markup();
  [[nodiscard]] std::expected<XmlEvent, XmlError> read_tag();
  [[nodiscard]] std::expected<XmlEvent, XmlError> read_end_tag();
  [[nodiscard]] std::expected<XmlEvent, XmlError> read_processing_instruction();
  [[nodiscard]] std::expected<XmlEvent, XmlError> read_document_type();
  XmlEvent event_to(XmlEventKind kind, std::size_t end);

  std::string_view input_;  // the input up to its first ill-formed UTF-8 sequence
  bool ill_formed_tail_ = false;
  std::size_t position_ = 0;
  std::vector<std::string_view> open_elements_;
  bool failed_ = false;
};

// The part of a qualified name after its first ':', or the whole name: "p" for "w:p" and "a:p".
std::string_view xml_local_name(std::string_view qualified_name);

// Whether a start or empty-element tag read by the tokenizer has an attribute of exactly this name.
bool xml_tag_has_attribute(const XmlEvent& tag, std::string_view name);

// Appends the text of a Text event read by the tokenizer with its references resolved: character
// references and the five predefined entities give their character, any other entity nothing.
void append_xml_character_data(std::string_view raw_text, std::string& out);

// Appends text as character data: '&', '<', '>', '"' and '\'' become references, nothing else changes.
void append_xml_escaped(std::string_view text, std::string& out);

// The text without what no XML 1.0 document may hold: controls other than tab, line feed and carriage
// return, U+FFFE, U+FFFF, and ill-formed UTF-8 (an encoded lone surrogate among it). Escaping cannot
// carry these; written raw they leave a document no reader opens.
std::string without_non_xml_characters(std::string_view text);

// Writes an event back: with the bytes it was read with, except an end tag, which is written as "</",
// its name and ">" (any white space before its ">" is dropped).
void append_xml_event(const XmlEvent& event, std::string& out);

}  // namespace nuvra
