/*
 * Recognises the names of stored templates and builds identities and paths for them. The filter
 * combines the split of the name with the extension check, and a path is built only from a name
 * that passes it.
 */
#include "core/documents/template_file_name.h"

#include "core/documents/stored_file_name.h"
#include "core/text/ascii_case.h"

namespace nuvra {

std::optional<TemplateKind> template_kind_of_extension(std::string_view extension) {
  if (equals_ignoring_ascii_case(extension, "docx")) return TemplateKind::Docx;
  if (equals_ignoring_ascii_case(extension, "txt")) return TemplateKind::Text;
  return std::nullopt;
}

bool template_file_filter(std::string_view name) {
  const auto split = split_stored_file_name(name);
  // The split is tested first because a failed one has no extension to look at. "7.DOCX" passes;
  // "7.docx.bak" splits into 7 and "docx.bak" and is refused.
  return split && template_kind_of_extension(split->extension);
}

std::string template_identity(std::uint64_t id) { return "template/" + std::to_string(id); }

std::optional<std::filesystem::path> template_file_path(const std::filesystem::path& templates_folder,
                                                        const TemplateEntry& entry) {
  if (!template_file_filter(entry.file_name)) return std::nullopt;
  return templates_folder / entry.file_name;
}

}  // namespace nuvra
