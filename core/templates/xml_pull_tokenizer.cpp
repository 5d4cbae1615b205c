/*
 * Cuts XML into events, one for each call, and offers helpers that read, filter and write back
 * their text. The constructor limits the input to its well-formed UTF-8 prefix; next() then picks
 * a reader by the bytes at position_, and that reader checks its whole construct before event_to()
 * cuts the raw view and moves position_ on. Start tags push their name on open_elements_, end tags
 * must match its top, and the first error sets failed_ for good. Events follow one another without
 * gaps, so writing them all back gives the document again, save for white space inside end tags.
 */
#include "core/templates/xml_pull_tokenizer.h"

#include "core/text/utf8.h"

namespace nuvra {
namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Names are read loosely: every byte of a multi-byte UTF-8 character counts as a name character.
bool is_name_start(char c) {
  // Plain char may be signed; without the cast, bytes from 0x80 up would compare as negative and
  // fail the last test.
  const auto byte = static_cast<unsigned char>(c);
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || byte == '_' || byte == ':' ||
         byte >= 0x80;
}

bool is_name_char(char c) { return is_name_start(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// The end of the name that begins at `at`, or `at` when none does.
std::size_t name_end(std::string_view text, std::size_t at) {
  // Callers detect a missing name by comparing the answer with `at`, so it must come back
  // unchanged. An offset at the end of the text is allowed.
  if (at >= text.size() || !is_name_start(text[at])) return at;
  std::size_t end = at + 1;
  while (end < text.size() && is_name_char(text[end])) ++end;
  return end;
}

std::size_t skip_space(std::string_view text, std::size_t at) {
  while (at < text.size() && is_space(text[at])) ++at;
  return at;
}

// The characters XML lets a document hold; a character reference must name one of them.
bool is_xml_char(std::uint32_t code_point) {
  // The gap between 0xD7FF and 0xE000 keeps out surrogates, and 0 is in none of the ranges, so
  // "&#0;" is refused.
  return code_point == 0x9 || code_point == 0xA || code_point == 0xD ||
         (code_point >= 0x20 && code_point <= 0xD7FF) || (code_point >= 0xE000 && code_point <= 0xFFFD) ||
         (code_point >= 0x10000 && code_point <= 0x10FFFF);
}

// Read inside an outer optional: no Reference at all means broken syntax, while a Reference
// without a value is well-formed but names an unknown entity, such as "&nbsp;".
struct Reference {
  std::size_t end = 0;            // just past its ';'
  std::optional<char32_t> value;  // what it stands for; none for an entity other than the five
};

int digit_value(char c, bool hexadecimal) {
  if (c >= '0' && c <= '9') return c - '0';
  if (!hexadecimal) return -1;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The reference whose '&' stands at `ampersand`, or none when it is not a well-formed one.
std::optional<Reference> read_reference(std::string_view text, std::size_t ampersand) {
  std::size_t at = ampersand + 1;
  if (at < text.size() && text[at] == '#') {
    ++at;
    // Only a lower-case 'x' starts a hexadecimal reference. In "&#X41;" the 'X' is no decimal
    // digit, so no digits are found and the reference is refused.
    const bool hexadecimal = at < text.size() && text[at] == 'x';
    if (hexadecimal) ++at;
    const std::size_t digits_start = at;
    std::uint32_t value = 0;
    // For "&#x41;" the value goes 4, then 4 * 16 + 1 = 65, which is 'A'.
    for (int digit; at < text.size() && (digit = digit_value(text[at], hexadecimal)) >= 0; ++at) {
      value = value * (hexadecimal ? 16 : 10) + static_cast<std::uint32_t>(digit);
      // Checked after each digit so that the value cannot overflow: at most 0x10FFFF * 16 + 15 is
      // reached, which fits 32 bits, however many digits follow.
      if (value > 0x10FFFF) return std::nullopt;
    }
    if (at == digits_start || at >= text.size() || text[at] != ';' || !is_xml_char(value))
      return std::nullopt;
    return Reference{at + 1, static_cast<char32_t>(value)};
  }
  const std::size_t end = name_end(text, at);
  // A lone '&', as in "a & b", ends here because no name follows it.
  if (end == at || end >= text.size() || text[end] != ';') return std::nullopt;
  const std::string_view name = text.substr(at, end - at);
  std::optional<char32_t> value;
  if (name == "lt") value = U'<';
  if (name == "gt") value = U'>';
  if (name == "amp") value = U'&';
  if (name == "apos") value = U'\'';
  if (name == "quot") value = U'"';
  return Reference{end + 1, value};
}

// The offset of the first '&' of character data or an attribute value that begins no well-formed
// reference, or npos when every one does.
std::size_t first_bad_reference(std::string_view text) {
  // The search goes on just past each reference, so in "&amp;lt;" only "&amp;" is a reference and
  // "lt;" is plain text.
  for (std::size_t at = text.find('&'); at != std::string_view::npos; at = text.find('&', at)) {
    const auto reference = read_reference(text, at);
    if (!reference) return at;
    at = reference->end;
  }
  return std::string_view::npos;
}

// Whether the decoder read an ill-formed sequence here rather than U+FFFD itself.
bool is_ill_formed(const Utf8Char& c, std::string_view text) {
  // Both cases decode to the same code point; only the source bytes tell a real U+FFFD from a
  // replaced fault.
  return c.code_point == replacement_character && text.substr(c.offset, c.size) != "\xEF\xBF\xBD";
}

// How much of the text is well-formed UTF-8 from its start.
std::size_t well_formed_utf8_prefix(std::string_view text) {
  // ASCII bytes bypass the decoder. `at` moves by whole characters, so each decode starts on a
  // character boundary.
  std::size_t at = 0;
  while (at < text.size()) {
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      ++at;
      continue;
    }
    const Utf8Chars::Iterator c(text, at);
    if (is_ill_formed(*c, text)) return at;
    at += c->size;
  }
  return text.size();
}

}  // namespace

XmlPullTokenizer::XmlPullTokenizer(std::string_view xml) {
  // Cutting the input here means that no event can hold ill-formed UTF-8, and that the events
  // before the fault are still handed out. next() reports the fault once it reaches the cut,
  // through ill_formed_tail_.
  const std::size_t well_formed = well_formed_utf8_prefix(xml);
  input_ = xml.substr(0, well_formed);
  ill_formed_tail_ = well_formed < xml.size();
}

std::expected<std::optional<XmlEvent>, XmlError> XmlPullTokenizer::next() {
  if (failed_) return std::unexpected(XmlError::Malformed);
  if (position_ >= input_.size()) {
    // The end counts as success only when nothing was cut off and every start tag was closed.
    // Empty input meets both conditions and gives no event and no error.
    if (ill_formed_tail_ || !open_elements_.empty()) {
      failed_ = true;
      return std::unexpected(XmlError::Malformed);
    }
    return std::nullopt;
  }
  std::expected<XmlEvent, XmlError> event;
  if (input_[position_] == '<') {
    event = read_markup();
  } else {
    std::size_t end = input_.find('<', position_);
    if (end == std::string_view::npos) end = input_.size();
    // The character data before a bad reference is still handed out, as it is before any other fault;
    // the next call fails at the reference.
    const std::size_t bad = first_bad_reference(input_.substr(position_, end - position_));
    // Zero means that the bad '&' stands at position_ itself. For "a &b" the first call finds it
    // at 2 and returns "a "; the next call finds it at 0 and fails.
    if (bad == 0) {
      event = std::unexpected(XmlError::Malformed);
    } else {
      event = event_to(XmlEventKind::Text, bad == std::string_view::npos ? end : position_ + bad);
    }
  }
  if (!event) {
    failed_ = true;
    return std::unexpected(event.error());
  }
  return *event;
}

// Call this only once the construct is known to be complete, since it moves position_ and nothing
// moves it back. `raw` is taken before the move; the name and attributes_end are left for the tag
// readers to fill.
XmlEvent XmlPullTokenizer::event_to(XmlEventKind kind, std::size_t end) {
  XmlEvent event{kind, input_.substr(position_, end - position_), {}, 0};
  position_ = end;
  return event;
}

std::expected<XmlEvent, XmlError> XmlPullTokenizer::read_markup() {
  const std::string_view rest = input_.substr(position_);
  // The search for the closing mark starts after the opening one, so the dashes of "<!-->" cannot
  // serve as both.
  const auto section = [&](XmlEventKind kind, std::string_view opening,
                           std::string_view closing) -> std::expected<XmlEvent, XmlError> {
    const std::size_t close = rest.find(closing, opening.size());
    if (close == std::string_view::npos) return std::unexpected(XmlError::Malformed);
    return event_to(kind, position_ + close + closing.size());
  };
  if (rest.starts_with("</")) return read_end_tag();
  if (rest.starts_with("<?")) return read_processing_instruction();
  if (rest.starts_with("<!--")) return section(XmlEventKind::Comment, "<!--", "-->");
  if (rest.starts_with("<![CDATA[")) return section(XmlEventKind::CData, "<![CDATA[", "]]>");
  if (rest.starts_with("<!DOCTYPE")) return read_document_type();
  // Whatever matched no prefix above must be a start or empty-element tag. Other "<!" markup fails
  // there, because '!' begins no name.
  return read_tag();
}

std::expected<XmlEvent, XmlError> XmlPullTokenizer::read_tag() {
  const std::string_view text = input_;
  const std::size_t name_start = position_ + 1;
  const std::size_t name_stop = name_end(text, name_start);
  if (name_stop == name_start) return std::unexpected(XmlError::Malformed);
  // `at` follows the scan, while attributes_end stays just past the last attribute, before any
  // trailing space. In `<w:t a="1" />` the name stops at 4, attributes_end becomes 10, the '/' is
  // found at 11 and the event ends at 13.
  std::size_t attributes_end = name_stop;
  std::size_t at = name_stop;
  while (true) {
    const std::size_t after_space = skip_space(text, at);
    if (after_space >= text.size()) return std::unexpected(XmlError::Malformed);
    const bool empty = text[after_space] == '/';
    if (text[after_space] == '>' || empty) {
      if (empty && (after_space + 1 >= text.size() || text[after_space + 1] != '>')) {
        return std::unexpected(XmlError::Malformed);
      }
      const std::string_view name = text.substr(name_start, name_stop - name_start);
      // event_to() moves position_, so the start is saved first to turn attributes_end into an
      // offset within `raw`.
      const std::size_t start = position_;
      XmlEvent event = event_to(empty ? XmlEventKind::EmptyElementTag : XmlEventKind::StartTag,
                                after_space + (empty ? 2 : 1));
      event.name = name;
      event.attributes_end = attributes_end - start;
      // An empty element is not pushed, as no end tag will come to pop it. The name is a view into
      // the input, so it stays valid while the element is open.
      if (!empty) open_elements_.push_back(name);
      return event;
    }
    // An attribute: name = "value", set off from what precedes it by white space.
    if (after_space == at) return std::unexpected(XmlError::Malformed);
    const std::size_t attribute_name_end = name_end(text, after_space);
    if (attribute_name_end == after_space) return std::unexpected(XmlError::Malformed);
    at = skip_space(text, attribute_name_end);
    if (at >= text.size() || text[at] != '=') return std::unexpected(XmlError::Malformed);
    at = skip_space(text, at + 1);
    if (at >= text.size() || (text[at] != '"' && text[at] != '\''))
      return std::unexpected(XmlError::Malformed);
    // The search is for the same quote character that opened the value, so the other kind may
    // stand inside it.
    const std::size_t close = text.find(text[at], at + 1);
    if (close == std::string_view::npos) return std::unexpected(XmlError::Malformed);
    const std::string_view value = text.substr(at + 1, close - at - 1);
    // XML forbids a literal '<' in an attribute value, and references there follow the same rules
    // as in text.
    if (value.find('<') != std::string_view::npos || first_bad_reference(value) != std::string_view::npos) {
      return std::unexpected(XmlError::Malformed);
    }
    at = close + 1;
    attributes_end = at;
  }
}

std::expected<XmlEvent, XmlError> XmlPullTokenizer::read_end_tag() {
  const std::size_t name_start = position_ + 2;
  const std::size_t name_stop = name_end(input_, name_start);
  const std::size_t close = skip_space(input_, name_stop);
  if (name_stop == name_start || close >= input_.size() || input_[close] != '>') {
    return std::unexpected(XmlError::Malformed);
  }
  const std::string_view name = input_.substr(name_start, name_stop - name_start);
  // Names are compared with their prefix, byte for byte. In "<a><b></a>" the top is "b" when
  // "</a>" arrives, so it fails; a stray end tag fails on the empty stack.
  if (open_elements_.empty() || open_elements_.back() != name) return std::unexpected(XmlError::Malformed);
  open_elements_.pop_back();
  XmlEvent event = event_to(XmlEventKind::EndTag, close + 1);
  event.name = name;
  return event;
}

std::expected<XmlEvent, XmlError> XmlPullTokenizer::read_processing_instruction() {
  const std::size_t target_start = position_ + 2;
  const std::size_t target_end = name_end(input_, target_start);
  if (target_end == target_start) return std::unexpected(XmlError::Malformed);
  const std::size_t close = input_.find("?>", target_end);
  if (close == std::string_view::npos) return std::unexpected(XmlError::Malformed);
  // The target must be followed by white space or directly by "?>", so "<?a!b?>" is refused.
  if (close != target_end && !is_space(input_[target_end])) return std::unexpected(XmlError::Malformed);
  // Only the exact target "xml" makes a declaration; "xml-stylesheet" remains a processing
  // instruction.
  const bool declaration = input_.substr(target_start, target_end - target_start) == "xml";
  return event_to(declaration ? XmlEventKind::Declaration : XmlEventKind::ProcessingInstruction, close + 2);
}

// The document type is passed over whole, internal subset included; nothing in it is read.
std::expected<XmlEvent, XmlError> XmlPullTokenizer::read_document_type() {
  bool in_subset = false;
  // Starts past the nine characters of "<!DOCTYPE".
  std::size_t at = position_ + 9;
  while (at < input_.size()) {
    const char c = input_[at];
    std::string_view closing;
    // Quoted literals, and comments and instructions in the subset, are jumped over whole, since a
    // '>' or ']' inside them must not end anything.
    if (c == '"' || c == '\'') {
      closing = input_.substr(at, 1);
      ++at;
    } else if (in_subset && input_.substr(at).starts_with("<!--")) {
      closing = "-->";
      at += 4;
    } else if (in_subset && input_.substr(at).starts_with("<?")) {
      closing = "?>";
      at += 2;
    } else {
      // A '>' ends the document type only outside the brackets. In `<!DOCTYPE a [<!ENTITY b
      // "]>">]>` the quoted "]>" is skipped, the entity's own '>' is ignored inside the subset,
      // the ']' leaves it and the last '>' ends the event.
      if (c == '[' && !in_subset) in_subset = true;
      if (c == ']' && in_subset) in_subset = false;
      if (c == '>' && !in_subset) return event_to(XmlEventKind::DocumentType, at + 1);
      ++at;
      continue;
    }
    const std::size_t close = input_.find(closing, at);
    if (close == std::string_view::npos) break;
    at = close + closing.size();
  }
  return std::unexpected(XmlError::Malformed);
}

std::string_view xml_local_name(std::string_view qualified_name) {
  const std::size_t colon = qualified_name.find(':');
  return colon == std::string_view::npos ? qualified_name : qualified_name.substr(colon + 1);
}

// Walks from attribute to attribute by their quotes, so text inside a value is never taken for a
// name. It relies on the checks read_tag() has made and on attributes_end, which cuts off the
// closing ">" or "/>".
bool xml_tag_has_attribute(const XmlEvent& tag, std::string_view name) {
  const std::string_view text = tag.raw.substr(0, tag.attributes_end);
  // The 1 is for the '<' before the name.
  std::size_t at = 1 + tag.name.size();
  while (at < text.size()) {
    const std::size_t name_start = skip_space(text, at);
    const std::size_t name_stop = name_end(text, name_start);
    if (name_stop == name_start) return false;
    if (text.substr(name_start, name_stop - name_start) == name) return true;
    const std::size_t quote = text.find_first_of("\"'", name_stop);
    if (quote == std::string_view::npos) return false;
    const std::size_t close = text.find(text[quote], quote + 1);
    if (close == std::string_view::npos) return false;
    at = close + 1;
  }
  return false;
}

// Resolves each reference once: "&amp;lt;" gives "&lt;", not "<". `copied` marks the end of what
// has been dealt with, and both the search and the final append start there.
void append_xml_character_data(std::string_view raw_text, std::string& out) {
  std::size_t copied = 0;
  for (std::size_t at = raw_text.find('&'); at != std::string_view::npos; at = raw_text.find('&', copied)) {
    out.append(raw_text.substr(copied, at - copied));
    const auto reference = read_reference(raw_text, at);
    if (!reference) {
      // Not from the tokenizer: keep the rest as it stands.
      copied = at;
      break;
    }
    if (reference->value) append_utf8(out, *reference->value);
    copied = reference->end;
  }
  out.append(raw_text.substr(copied));
}

std::string without_non_xml_characters(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  for (const Utf8Char& c : Utf8Chars(text)) {
    // The first test is needed because the decoder gives U+FFFD for bad bytes, and that is itself
    // a permitted character; a real U+FFFD in the text is kept.
    if (!is_ill_formed(c, text) && is_xml_char(c.code_point)) kept.append(text.substr(c.offset, c.size));
  }
  return kept;
}

void append_xml_event(const XmlEvent& event, std::string& out) {
  if (event.kind != XmlEventKind::EndTag) {
    out.append(event.raw);
    return;
  }
  out += "</";
  out.append(event.name);
  out += '>';
}

void append_xml_escaped(std::string_view text, std::string& out) {
  // Going byte by byte is enough for UTF-8, as bytes of multi-byte characters never equal these
  // ASCII ones.
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
}

}  // namespace nuvra
