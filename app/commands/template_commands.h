#pragma once

#include <expected>
#include <string>

#include "core/documents/template_store.h"
#include "core/json/json_error.h"
#include "core/json/json_node.h"
#include "core/stores/store_handle.h"
#include "platform/clock.h"
#include "platform/file_dialogs.h"

namespace nuvra {

// The hub's template commands (template_library.h, template_generation.h). Each answers the JSON text
// of its reply; a missing or mistyped argument is the argument error, with nothing changed. While the
// store was never opened the list is empty, the changes false and the file commands Failed "Unknown".

// Every template in store order.
std::string get_templates_command(StoreHandle<TemplateStore>& templates);
// The open dialog's "Templates" (docx and txt); the picked file imported under its name without the
// extension ("Template" when that is not UTF-8): a FileOutcome with the new entry. Runs on the
// blocking pool.
std::string add_template_command(StoreHandle<TemplateStore>& templates, const Clock& clock,
                                 FileDialogs& dialogs);
// `name`, `content`: a FileOutcome with the new text template.
[[nodiscard]] std::expected<std::string, JsonError> add_template_from_text_command(
    StoreHandle<TemplateStore>& templates, const Clock& clock, const JsonNode& arguments);
// `id`, `name`: whether the template exists.
[[nodiscard]] std::expected<std::string, JsonError> rename_template_command(
    StoreHandle<TemplateStore>& templates, const JsonNode& arguments);
// `id`: whether the template was removed.
[[nodiscard]] std::expected<std::string, JsonError> remove_template_command(
    StoreHandle<TemplateStore>& templates, const JsonNode& arguments);
// `id`, `values`: a FileOutcome with the filled text of a text template.
[[nodiscard]] std::expected<std::string, JsonError> fill_template_text_command(
    StoreHandle<TemplateStore>& templates, const Clock& clock, const JsonNode& arguments);
// `id`, `values`: the save dialog, proposing the template's name with ".docx" or ".txt", then the
// filled file written where the user chose: a FileOutcome with null. An unknown template is Failed
// "Unknown" without a dialog. Runs on the blocking pool.
[[nodiscard]] std::expected<std::string, JsonError> generate_from_template_command(
    StoreHandle<TemplateStore>& templates, const Clock& clock, FileDialogs& dialogs,
    const JsonNode& arguments);

}  // namespace nuvra
