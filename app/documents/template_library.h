#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/documents/file_failure_kind.h"
#include "core/documents/template_store.h"
#include "core/storage/file_operations.h"
#include "core/stores/store_handle.h"
#include "platform/clock.h"

namespace nuvra {

// The user's templates: each an entry of the templates store and an encrypted copy of its file in
// the data folder's templates folder. Every operation takes the store's lock for its read or change;
// a store never opened answers as an empty one.

// The data folder's templates folder.
std::filesystem::path templates_folder(const StoreHandle<TemplateStore>& templates);

// Adds the file (.docx or .txt, in any letter case) as a template named `name`, with the variables its
// placeholders name: the copy is written as "{id}.{extension in lower case}" under the next identifier,
// all under the store's lock, and templates.json is saved (a failed save is only the store's notice).
[[nodiscard]] std::expected<TemplateEntry, FileFailureKind> import_template_file(
    StoreHandle<TemplateStore>& templates, const Clock& clock, std::string name,
    const std::filesystem::path& source, FileOperations& files = system_file_operations());

// Adds typed text as a text template "{id}.txt" whose original file name is `name` and ".txt".
[[nodiscard]] std::expected<TemplateEntry, FileFailureKind> add_template_from_text(
    StoreHandle<TemplateStore>& templates, const Clock& clock, std::string name, std::string_view content,
    FileOperations& files = system_file_operations());

std::optional<TemplateEntry> clone_template_entry(StoreHandle<TemplateStore>& templates, std::uint64_t id);
// The spoken or typed name's template (name_lookup.h).
std::optional<TemplateEntry> find_template_by_name(StoreHandle<TemplateStore>& templates,
                                                   std::string_view query);

// Whether the template exists; its name becomes the text exactly as given.
bool rename_template(StoreHandle<TemplateStore>& templates, std::uint64_t id, std::string name);

// Whether the template was removed: its entry leaves the store, and once the store is saved its
// identity leaves the locked set with its notices and its file is deleted (a failure is ignored).
// When the save fails the entry goes back where it was and the file stays.
bool remove_template(StoreHandle<TemplateStore>& templates, std::uint64_t id,
                     FileOperations& files = system_file_operations());

}  // namespace nuvra
