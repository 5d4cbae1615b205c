#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/documents/template_store.h"
#include "core/storage/file_names.h"

namespace nuvra {

// docx is a Word template, txt a text one; compared in ASCII letter case. Anything else, the empty
// extension included, is no template.
std::optional<TemplateKind> template_kind_of_extension(std::string_view extension);

// Whether a name in the templates folder is a stored template's: a stored file name
// (stored_file_name.h) with a template extension, "3.docx" or "4.txt".
bool template_file_filter(std::string_view name);

// "template/{id}": the envelope identity of the template's stored file and its name in the locked
// and notice sets.
std::string template_identity(std::uint64_t id);

// The entry's stored file in the templates folder. A file name read from the store is trusted only
// when it passes template_file_filter, which also makes it one plain path component; anything else
// is a missing file, never to be opened or deleted.
std::optional<std::filesystem::path> template_file_path(const std::filesystem::path& templates_folder,
                                                        const TemplateEntry& entry);

}  // namespace nuvra
