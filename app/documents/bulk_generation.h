#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/documents/template_store.h"
#include "core/storage/file_operations.h"
#include "core/stores/store_handle.h"
#include "core/templates/bulk_rows.h"
#include "platform/clock.h"

namespace nuvra {

// The rows of the CSV file for the template's variables (match_csv_rows), at most bulk_row_limit;
// none when the template does not exist or the file cannot be read or is not UTF-8. Nothing is stored.
std::optional<BulkCsvImport> import_bulk_csv_file(StoreHandle<TemplateStore>& templates, std::uint64_t id,
                                                  const std::filesystem::path& csv_file,
                                                  FileOperations& files = system_file_operations());

// The outcome of one row of a bulk generation.
struct BulkRowResult {
  enum class Reason : std::uint8_t { None, FillFailed, WriteFailed };
  std::size_t row_index = 0;  // its position among the rows
  std::string file_name;
  Reason reason = Reason::None;  // None: the file was written

  friend bool operator==(const BulkRowResult&, const BulkRowResult&) = default;
};

struct BulkGenerationResult {
  std::vector<BulkRowResult> results;  // in row order
  std::size_t succeeded = 0;
};

struct BulkGenerationRequest {
  std::uint64_t template_id = 0;
  std::vector<BulkRow> rows;
  std::string filename_pattern;
  std::filesystem::path destination_folder;
  // Whether the folder is one the user chose for this (picked_paths.h). When it is not, nothing is
  // written there: every row that fills fails to write, as into a folder that does not exist.
  bool destination_allowed = false;
};

// Fills the template once per row and writes each document into the destination folder under its
// row's file name (bulk_file_name, made distinct by dedupe_file_names), replacing a file of that name
// through a temporary file renamed over it; the folder is never created. One row's failure does not
// stop the others. Every row becomes the template's last_bulk_rows, whatever its outcome, and each
// written document is counted. None, with nothing written or stored, for 0 rows or more than
// bulk_row_limit, a template that does not exist, or a stored template that cannot be read.
std::optional<BulkGenerationResult> bulk_generate_documents(StoreHandle<TemplateStore>& templates,
                                                            const Clock& clock,
                                                            const BulkGenerationRequest& request,
                                                            FileOperations& files = system_file_operations());

}  // namespace nuvra
