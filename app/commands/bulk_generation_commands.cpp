#include "app/commands/bulk_generation_commands.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "app/commands/json_answers.h"
#include "app/documents/bulk_generation.h"
#include "core/json/json_fields.h"
#include "core/json/json_writer.h"
#include "core/text/utf8.h"

namespace nuvra {
namespace {

using Json = nlohmann::ordered_json;

Json bulk_reason_json(BulkRowResult::Reason reason) {
  switch (reason) {
    case BulkRowResult::Reason::None: break;
    case BulkRowResult::Reason::FillFailed: return "fillFailed";
    case BulkRowResult::Reason::WriteFailed: return "writeFailed";
  }
  return nullptr;
}

Json bulk_result_json(const BulkGenerationResult& result, const std::string& dest_dir) {
  Json results = Json::array();
  for (const BulkRowResult& row : result.results) {
    Json json = Json::object();
    json["rowIndex"] = row.row_index;
    json["fileName"] = row.file_name;
    json["ok"] = row.reason == BulkRowResult::Reason::None;
    json["reason"] = bulk_reason_json(row.reason);
    results.push_back(std::move(json));
  }
  Json json = Json::object();
  json["results"] = std::move(results);
  json["succeeded"] = result.succeeded;
  json["destDir"] = dest_dir;
  return json;
}

}  // namespace

std::expected<std::string, JsonError> import_bulk_csv_command(StoreHandle<TemplateStore>& templates,
                                                              FileDialogs& dialogs,
                                                              const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  const std::uint64_t id = fields.required("id", read_u64);
  if (auto read = fields.finish(true); !read) return std::unexpected(std::move(read.error()));
  const std::optional<std::filesystem::path> picked =
      dialogs.choose_file_to_open(FileDialogFilter{"CSV", {"csv"}});
  if (!picked) return null_json_answer();
  const std::optional<BulkCsvImport> imported = import_bulk_csv_file(templates, id, *picked);
  if (!imported) return null_json_answer();
  Json rows = Json::array();
  for (const BulkRow& row : imported->rows) rows.push_back(Json(row));
  Json json = Json::object();
  json["rows"] = std::move(rows);
  json["truncated"] = imported->truncated;
  return compact_json_answer(json);
}

std::string pick_bulk_output_folder_command(FileDialogs& dialogs, PickedPaths& picked_folders) {
  const std::optional<std::filesystem::path> picked = dialogs.choose_folder();
  if (!picked) return null_json_answer();
  // The page sees the path as text; a name that is not UTF-8 reads with U+FFFD there, and is then
  // no folder the page can write into.
  std::string shown = to_well_formed_utf8(picked->native());
  picked_folders.remember(shown);
  std::string answer;
  append_json_string(answer, shown);
  return answer;
}

std::expected<std::string, JsonError> bulk_generate_from_template_command(
    StoreHandle<TemplateStore>& templates, const Clock& clock, const PickedPaths& picked_folders,
    const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  BulkGenerationRequest request;
  request.template_id = fields.required("id", read_u64);
  request.rows = fields.required("rows", read_array_of(read_map_of(read_string)));
  request.filename_pattern = fields.required("filenamePattern", read_string);
  const std::string dest_dir = fields.required("destDir", read_string);
  if (auto read = fields.finish(true); !read) return std::unexpected(std::move(read.error()));
  request.destination_folder = dest_dir;
  request.destination_allowed = picked_folders.contains(dest_dir);
  const std::optional<BulkGenerationResult> result = bulk_generate_documents(templates, clock, request);
  if (!result) return null_json_answer();
  return compact_json_answer(bulk_result_json(*result, dest_dir));
}

std::expected<std::string, JsonError> open_bulk_output_folder_command(Shell& shell,
                                                                      const PickedPaths& picked_folders,
                                                                      const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  const std::string dest_dir = fields.required("destDir", read_string);
  if (auto read = fields.finish(true); !read) return std::unexpected(std::move(read.error()));
  if (!bulk_output_folder_allowed(picked_folders, dest_dir)) return bool_json_answer(false);
  return bool_json_answer(shell.shell_open(dest_dir).has_value());
}

}  // namespace nuvra
