/*
 * Decides from a fixed extension table whether a stored file name belongs to a document, and
 * builds a path only for names that pass.
 */
#include "core/documents/document_file_name.h"

#include <array>
#include <utility>

#include "core/documents/stored_file_name.h"
#include "core/text/ascii_case.h"

namespace nuvra {

std::optional<DocumentKind> document_kind_of_extension(std::string_view extension) {
  static constexpr std::array<std::pair<std::string_view, DocumentKind>, 7> kinds{{
      {"pdf", DocumentKind::Pdf},
      {"png", DocumentKind::Image},
      {"jpg", DocumentKind::Image},
      {"jpeg", DocumentKind::Image},
      {"heic", DocumentKind::Image},
      {"heif", DocumentKind::Image},
      {"webp", DocumentKind::Image},
  }};
  for (const auto& [known, kind] : kinds) {
    if (equals_ignoring_ascii_case(extension, known)) return kind;
  }
  return std::nullopt;
}

bool is_document_file_name(std::string_view name) {
  const auto split = split_stored_file_name(name);
  // The lookup's optional is tested for presence, not for the kind it holds, so any known
  // extension passes.
  return split && document_kind_of_extension(split->extension);
}

std::string document_identity(std::uint64_t id) { return "document/" + std::to_string(id); }

std::optional<std::filesystem::path> document_file_path(const std::filesystem::path& documents_folder,
                                                        const DocumentEntry& entry) {
  // The check must precede the join: with std::filesystem, appending an absolute path replaces the
  // folder altogether, and ".." components would lead out of it.
  if (!is_document_file_name(entry.file_name)) return std::nullopt;
  return documents_folder / entry.file_name;
}

}  // namespace nuvra
