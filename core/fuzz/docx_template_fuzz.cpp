// Arbitrary bytes as an imported template: the first byte chooses between a whole DOCX package, one of
// its XML parts, and an XML part packaged as the body and a header of a small package. Scanning and
// filling must decide cleanly, and a fill must keep what it does not replace: every event but the
// character data of text elements comes back byte for byte, an empty fill keeps the visible text, and
// a rewritten part is well-formed and rewrites to itself. A part that a strict XML parser reads whole
// still reads whole once filled, whatever characters the values hold: the filled file opens.
#include <expat.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/fuzz/fuzz_checks.h"
#include "core/templates/docx_template_fill.h"
#include "core/templates/docx_template_parts.h"
#include "core/templates/docx_template_scan.h"
#include "core/templates/placeholder_scan.h"
#include "core/templates/xml_pull_tokenizer.h"
#include "core/templates/zip_archive.h"
#include "core/text/utf8.h"

namespace {

using nuvra::fuzzing::check;

// What a rewrite must leave alone, as one string per event: every event's bytes, except that character
// data inside text elements is left out and a text element's start tag counts by its name alone (its
// text is rewritten and it may gain xml:space). Empty when the XML is malformed.
std::vector<std::string> kept_events(std::string_view xml) {
  std::vector<std::string> kept;
  nuvra::XmlPullTokenizer tokenizer(xml);
  int text_depth = 0;
  while (true) {
    const auto event = tokenizer.next();
    if (!event) return {};
    if (!*event) return kept;
    const nuvra::XmlEvent& e = **event;
    const bool text_element = nuvra::xml_local_name(e.name) == "t";
    if (e.kind == nuvra::XmlEventKind::StartTag && text_element) {
      ++text_depth;
      kept.push_back("<" + std::string(e.name));
    } else if (e.kind == nuvra::XmlEventKind::Text && text_depth > 0) {
      continue;
    } else {
      if (e.kind == nuvra::XmlEventKind::EndTag && text_element) --text_depth;
      std::string written;
      nuvra::append_xml_event(e, written);
      kept.push_back(std::move(written));
    }
  }
}

// The part as a rewrite writes it when nothing in it is filled: every event as read, end tags in their
// plain form. Only called on XML that reads whole.
std::string events_written_back(std::string_view xml) {
  std::string written;
  nuvra::XmlPullTokenizer tokenizer(xml);
  while (true) {
    const auto event = tokenizer.next();
    check(event.has_value());
    if (!*event) return written;
    nuvra::append_xml_event(**event, written);
  }
}

// Whether expat reads the part whole as well-formed XML 1.0, characters included. Parts are read as
// UTF-8 whatever their declaration says, as the fill reads them.
bool strictly_well_formed(std::string_view xml) {
  const XML_Parser parser = XML_ParserCreate("UTF-8");
  check(parser != nullptr);
  const bool whole = XML_Parse(parser, xml.data(), static_cast<int>(xml.size()), XML_TRUE) == XML_STATUS_OK;
  XML_ParserFree(parser);
  return whole;
}

// The filled part opens when the template's did.
void check_opens_as_before(std::string_view template_part, std::string_view filled_part) {
  if (strictly_well_formed(template_part)) check(strictly_well_formed(filled_part));
}

// Values that need escaping and hold characters no XML document may carry, which the fill drops.
nuvra::TemplateValues values_for(std::string_view gathered) {
  nuvra::TemplateValues values{{"a", " {{a}} \x01\x0B\xEF\xBF\xBE"}};
  for (const std::string& name : nuvra::collect_placeholder_names(gathered))
    values[name] = "<" + name + "> & 'x'\x1F\xEF\xBF\xBF\xED\xA0\x80\r\n";
  return values;
}

void check_part(std::string_view xml) {
  const std::string gathered = nuvra::gather_template_part_text(xml);
  const auto plain = nuvra::rewrite_template_part(xml, {});
  const auto filled = nuvra::rewrite_template_part(xml, values_for(gathered));
  check(plain.has_value() == filled.has_value());
  if (!plain) return;

  check_opens_as_before(xml, *plain);
  check_opens_as_before(xml, *filled);
  const std::vector<std::string> kept = kept_events(xml);
  check(kept_events(*plain) == kept);
  check(kept_events(*filled) == kept);
  check(nuvra::gather_template_part_text(*plain) == gathered);
  check(nuvra::rewrite_template_part(*plain, {}) == plain);
  check(nuvra::rewrite_template_part(*filled, {}).has_value());
  // A paragraph's text is a stretch of the part's text without the separators (an empty-element
  // paragraph inside a paragraph separates nothing for the fill).
  std::string joined;
  for (std::size_t at = 0; at < gathered.size();) {
    const std::size_t separator = gathered.find(nuvra::paragraph_separator, at);
    joined.append(gathered, at, separator == std::string::npos ? std::string::npos : separator - at);
    at = separator == std::string::npos ? gathered.size() : separator + nuvra::paragraph_separator.size();
  }
  if (joined.find("{{") == std::string::npos) {
    const std::string written = events_written_back(xml);
    check(*plain == written && *filled == written);
  }
}

// Entry names and contents, or none when the package cannot be read whole.
std::optional<std::vector<std::pair<std::string, std::string>>> package_entries(nuvra::ByteView bytes) {
  auto reader = nuvra::ZipReader::open(bytes);
  if (!reader) return std::nullopt;
  std::vector<std::pair<std::string, std::string>> entries;
  for (std::size_t index = 0; index < reader->entry_count(); ++index) {
    auto content = reader->read_entry(index);
    if (!content) return std::nullopt;
    entries.emplace_back(reader->entry_name(index), std::move(*content));
  }
  return entries;
}

void check_package(nuvra::ByteView bytes) {
  const auto names = nuvra::template_from_text(bytes, false);
  const auto filled = nuvra::fill_docx_template(bytes, false, {});
  if (filled) {
    check(names.has_value());
    check(nuvra::template_from_text(*filled, false) == names);
    const auto before = package_entries(bytes);
    const auto after = package_entries(*filled);
    check(before && after && before->size() == after->size());
    for (std::size_t index = 0; index < before->size(); ++index) {
      const auto& [name, content] = (*before)[index];
      check((*after)[index].first == name);
      if (nuvra::docx_zip_entry_filter(name)) {
        check_opens_as_before(content, (*after)[index].second);
      } else {
        check((*after)[index].second == content);
      }
    }
  }

  const std::string_view text = nuvra::as_text_view(bytes);
  const auto text_names = nuvra::template_from_text(bytes, true);
  const auto text_filled = nuvra::fill_docx_template(bytes, true, {});
  check(text_names.has_value() == nuvra::is_well_formed_utf8(text));
  check(text_filled.has_value() == text_names.has_value());
  if (text_filled) check(nuvra::as_text_view(*text_filled) == text);
}

void check_packaged_part(std::string_view xml) {
  constexpr std::string_view content_types = "<Types/>";
  auto writer = nuvra::ZipWriter::create();
  check(writer.has_value());
  check(writer->add_entry("[Content_Types].xml", std::string(content_types)).has_value());
  check(writer->add_entry("word/document.xml", std::string(xml)).has_value());
  check(writer->add_entry("word/header1.xml", std::string(xml)).has_value());
  const auto package = writer->finish();
  check(package.has_value());

  const std::string gathered = nuvra::gather_template_part_text(xml);
  check(nuvra::template_from_text(*package, false).value() == nuvra::collect_placeholder_names(gathered));
  const nuvra::TemplateValues values = values_for(gathered);
  const auto part = nuvra::rewrite_template_part(xml, values);
  const auto filled = nuvra::fill_docx_template(*package, false, values);
  check(part.has_value() == filled.has_value());
  if (!filled) return;
  const auto entries = package_entries(*filled);
  check(entries && entries->size() == 3);
  check((*entries)[0].second == content_types && (*entries)[1].second == *part &&
        (*entries)[2].second == *part);
  check_opens_as_before(xml, (*entries)[1].second);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const nuvra::ByteView input(data + 1, size - 1);
  switch (data[0] % 3) {
    case 0: check_package(input); break;
    case 1: check_part(nuvra::as_text_view(input)); break;
    default: check_packaged_part(nuvra::as_text_view(input)); break;
  }
  return 0;
}
