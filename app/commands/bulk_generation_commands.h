#pragma once

#include <expected>
#include <string>

#include "app/commands/picked_paths.h"
#include "core/documents/template_store.h"
#include "core/json/json_error.h"
#include "core/json/json_node.h"
#include "core/stores/store_handle.h"
#include "platform/clock.h"
#include "platform/file_dialogs.h"
#include "platform/shell.h"

namespace nuvra {

// The hub's bulk generation: rows from a CSV file, a folder to write into, one document per row
// (bulk_generation.h). Each answers the JSON text of its reply; a missing or mistyped argument is
// the argument error, with nothing changed.

// `id`: the open dialog's "CSV", then {"rows","truncated"} of the picked file for the template's
// variables; null when cancelled or the file cannot be used. Runs on the blocking pool.
[[nodiscard]] std::expected<std::string, JsonError> import_bulk_csv_command(
    StoreHandle<TemplateStore>& templates, FileDialogs& dialogs, const JsonNode& arguments);
// The folder dialog: the chosen folder's path as text, remembered in `picked_folders` as the one
// folder a bulk generation may write into and open; null when cancelled. Runs on the blocking pool.
std::string pick_bulk_output_folder_command(FileDialogs& dialogs, PickedPaths& picked_folders);
// `id`, `rows`, `filenamePattern`, `destDir`: {"results","succeeded","destDir"}, each result
// {"rowIndex","fileName","ok","reason"} with reason null, "fillFailed" or "writeFailed"; null when the
// run did not start. Nothing is written into a folder that pick_bulk_output_folder did not answer.
// Runs on the blocking pool.
[[nodiscard]] std::expected<std::string, JsonError> bulk_generate_from_template_command(
    StoreHandle<TemplateStore>& templates, const Clock& clock, const PickedPaths& picked_folders,
    const JsonNode& arguments);
// `destDir`: whether the desktop opened the folder, which must be one pick_bulk_output_folder
// answered and still a folder.
[[nodiscard]] std::expected<std::string, JsonError> open_bulk_output_folder_command(
    Shell& shell, const PickedPaths& picked_folders, const JsonNode& arguments);

}  // namespace nuvra
