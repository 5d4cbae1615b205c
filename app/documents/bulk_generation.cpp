/*
 * Turns one stored template and a list of rows into one document per row, and reads such rows from
 * a CSV file. An import only returns rows matched to the template's variables; generation takes
 * its rows from the request, so the caller carries them from one to the other. Generation first
 * settles what concerns the whole batch (row count, template, file names), then fills and writes
 * row by row, and finally updates the template store.
 */
#include "app/documents/bulk_generation.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "app/documents/stored_copy.h"
#include "app/documents/template_generation.h"
#include "app/documents/template_library.h"
#include "core/storage/atomic_file_write.h"
#include "core/templates/bulk_file_names.h"
#include "core/templates/csv_table.h"
#include "core/templates/docx_template_fill.h"

namespace nuvra {
namespace {

// The folder without a trailing separator, so that a file joined to it has it as its parent.
std::filesystem::path folder_itself(const std::filesystem::path& folder) {
  // "out/" has no filename part, so its parent path "out" is taken; without this the parent
  // comparison in file_in_folder would fail for each name.
  return folder.has_filename() ? folder : folder.parent_path();
}

// The file `name` inside the folder, or none when the name would reach anywhere else.
std::optional<std::filesystem::path> file_in_folder(const std::filesystem::path& folder,
                                                    const std::string& name) {
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  std::filesystem::path joined = folder / name;
  // The comparison is on the path text alone. "sub/a.txt" fails because its parent is folder/sub;
  // an absolute name replaces the folder in the join and fails one of the two tests.
  if (joined.parent_path() != folder || joined.filename() != name) return std::nullopt;
  return joined;
}

[[nodiscard]] bool write_row_file(const std::optional<std::filesystem::path>& folder, const std::string& name,
                                  ByteView content, FileOperations& files) {
  if (!folder) return false;
  const std::optional<std::filesystem::path> file = file_in_folder(*folder, name);
  if (!file) return false;
  // The atomic write would create a missing folder; the user's folder must already be there.
  std::error_code error;
  // With the error code passed, a folder that cannot be queried gives false instead of an
  // exception.
  if (!std::filesystem::is_directory(*folder, error)) return false;
  return write_file_atomic(*file, content, files).has_value();
}

void remember_bulk_rows(StoreHandle<TemplateStore>& templates, std::uint64_t id,
                        const std::vector<BulkRow>& rows) {
  auto access = templates.access();
  if (!access) return;
  auto& items = access->record().items;
  // The caller works on a clone, so the entry is looked up again by id; if it is gone, nothing is
  // remembered.
  const auto entry = std::ranges::find(items, id, &TemplateEntry::id);
  if (entry == items.end()) return;
  entry->last_bulk_rows = rows;
  (void)access->save();  // a failure is the store's notice; the documents are written
}

}  // namespace

std::optional<BulkCsvImport> import_bulk_csv_file(StoreHandle<TemplateStore>& templates, std::uint64_t id,
                                                  const std::filesystem::path& csv_file,
                                                  FileOperations& files) {
  const std::optional<TemplateEntry> entry = clone_template_entry(templates, id);
  if (!entry) return std::nullopt;
  const auto content = read_picked_source(csv_file, files);
  if (!content) return std::nullopt;
  const auto table = read_csv_table(as_text_view(*content));
  if (!table) return std::nullopt;
  return limit_bulk_rows(match_csv_rows(*table, entry->variables));
}

// Returns nothing only when the batch cannot start, before any file is written. After that a
// failing row is reported in its own result and the remaining rows still run.
std::optional<BulkGenerationResult> bulk_generate_documents(StoreHandle<TemplateStore>& templates,
                                                            const Clock& clock,
                                                            const BulkGenerationRequest& request,
                                                            FileOperations& files) {
  if (request.rows.empty() || request.rows.size() > bulk_row_limit) return std::nullopt;
  const std::optional<TemplateEntry> entry = clone_template_entry(templates, request.template_id);
  if (!entry) return std::nullopt;
  const std::optional<Bytes> content = read_template_file(templates, *entry);
  if (!content) return std::nullopt;

  const bool is_text = entry->kind == TemplateKind::Text;
  const std::string_view extension = is_text ? "txt" : "docx";
  // All names are built before the loop so that duplicates are resolved across the batch;
  // names[index] must keep belonging to rows[index].
  std::vector<std::string> names;
  names.reserve(request.rows.size());
  for (const BulkRow& row : request.rows)
    names.push_back(bulk_file_name(request.filename_pattern, row, extension));
  names = dedupe_file_names(names);

  // Left empty when the destination is not allowed: each row that fills then ends as WriteFailed.
  std::optional<std::filesystem::path> folder;
  if (request.destination_allowed) folder = folder_itself(request.destination_folder);
  BulkGenerationResult result;
  result.results.reserve(request.rows.size());
  for (std::size_t index = 0; index < request.rows.size(); ++index) {
    BulkRowResult row{index, std::move(names[index]), BulkRowResult::Reason::None};
    if (auto filled = fill_docx_template(*content, is_text, request.rows[index]); !filled) {
      row.reason = BulkRowResult::Reason::FillFailed;
    } else if (!write_row_file(folder, row.file_name, *filled, files)) {
      row.reason = BulkRowResult::Reason::WriteFailed;
    } else {
      ++result.succeeded;
    }
    result.results.push_back(std::move(row));
  }

  // The rows are remembered even when no document succeeded, while the generated count takes
  // successes only: 5 rows with 2 failures record 3.
  remember_bulk_rows(templates, request.template_id, request.rows);
  if (result.succeeded > 0) record_generated_documents(templates, clock, result.succeeded);
  return result;
}

}  // namespace nuvra
