/*
 * Lists the distinct placeholder names of a template. A text template is searched as a whole. For
 * a DOCX, the template parts are picked by name and sorted, then each is flattened to plain text
 * by gather_template_part_text and searched in turn, and a name is kept where it first turns up.
 * An archive or part that cannot be read fails the whole scan, with no partial list.
 */
#include "core/templates/docx_template_scan.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "core/templates/docx_template_parts.h"
#include "core/templates/placeholder_scan.h"
#include "core/templates/xml_pull_tokenizer.h"
#include "core/templates/zip_archive.h"
#include "core/text/utf8.h"

namespace nuvra {
namespace {

bool is_break_element(std::string_view local_name) {
  return local_name == "br" || local_name == "cr" || local_name == "tab";
}

}  // namespace

std::string gather_template_part_text(std::string_view xml) {
  std::string text;
  bool collecting = false;
  XmlPullTokenizer tokenizer(xml);
  while (true) {
    const auto event = tokenizer.next();
    // An error of the tokenizer ends the gathering just as the end of the part does, so the text
    // read up to there is still returned.
    if (!event || !*event) return text;
    const std::string_view local_name = xml_local_name((*event)->name);
    switch ((*event)->kind) {
      case XmlEventKind::StartTag:
        if (local_name == "p") text += paragraph_separator;
        if (local_name == "t") collecting = true;
        break;
      case XmlEventKind::EmptyElementTag:
        if (local_name == "p") text += paragraph_separator;
        if (is_break_element(local_name)) text += ' ';
        break;
      case XmlEventKind::EndTag:
        if (local_name == "t") collecting = false;
        break;
      case XmlEventKind::Text:
        // Text outside a "t" element is passed over, and nothing is put between two such elements:
        // "{{na" in one and "me}}" in the next join to "{{name}}", unless a break or a new
        // paragraph comes between them.
        if (collecting) append_xml_character_data((*event)->raw, text);
        break;
      default: break;
    }
  }
}

std::expected<std::vector<std::string>, TemplateScanError> template_from_text(ByteView bytes, bool is_text) {
  if (is_text) {
    const std::string_view text = as_text_view(bytes);
    if (!is_well_formed_utf8(text)) return std::unexpected(TemplateScanError::Unparseable);
    return collect_placeholder_names(text);
  }

  auto archive = ZipReader::open(bytes);
  if (!archive) return std::unexpected(TemplateScanError::Unparseable);
  std::vector<std::size_t> parts;
  for (std::size_t index = 0; index < archive->entry_count(); ++index) {
    if (docx_zip_entry_filter(archive->entry_name(index))) parts.push_back(index);
  }
  // Checked before an entry is read, so a package that has headers or footers but no body fails
  // here.
  if (std::ranges::none_of(parts,
                           [&](std::size_t index) { return archive->entry_name(index) == docx_body_part; })) {
    return std::unexpected(TemplateScanError::Unparseable);
  }
  // Parts of equal order keep their archive order: the entry index breaks the tie.
  std::ranges::sort(parts, {}, [&](std::size_t index) {
    return std::pair(template_part_order(archive->entry_name(index)), index);
  });

  std::vector<std::string> names;
  std::unordered_set<std::string> seen;
  for (const std::size_t index : parts) {
    const auto xml = archive->read_entry(index);
    if (!xml) return std::unexpected(TemplateScanError::Unparseable);
    for (std::string& name : collect_placeholder_names(gather_template_part_text(*xml))) {
      // The set takes its own copy of the name, which leaves the string free to be moved into the
      // list.
      if (seen.insert(name).second) names.push_back(std::move(name));
    }
  }
  return names;
}

}  // namespace nuvra
