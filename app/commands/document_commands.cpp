/*
 * Connects the page's document calls to the document store, the file dialog, the preview card and
 * the bar's focus. Commands that name a document read its id first and return the JsonError before
 * anything else happens. Adding takes its file from a dialog instead of the arguments, and reports
 * through the file outcome answers, so cancelling and failing are ordinary replies. The two focus
 * commands touch only the bar and form a pair: one undoes the focusable setting of the other.
 */
#include "app/commands/document_commands.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "app/actions/cards/document_preview.h"
#include "app/commands/file_outcome.h"
#include "app/commands/json_answers.h"
#include "app/documents/document_library.h"
#include "app/documents/stored_copy.h"
#include "core/json/json_fields.h"
#include "core/json/json_writer.h"

namespace nuvra {
namespace {

using Json = nlohmann::ordered_json;

// Shared by the commands whose only argument is an id. finish(id) returns the id if the read
// succeeded and the error otherwise, so callers test one expected value.
[[nodiscard]] std::expected<std::uint64_t, JsonError> read_document_id(const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  const std::uint64_t id = fields.required("id", read_u64);
  return fields.finish(id);
}

}  // namespace

std::string get_documents_command(StoreHandle<DocumentStore>& documents) {
  Json array = Json::array();
  (void)documents.read([&](const DocumentStore& store) {
    // Each entry is turned into JSON inside the callback, so no reference to the store's items
    // outlives the read. If the callback never runs, the array stays empty and the answer is [].
    for (const DocumentEntry& entry : store.items) array.push_back(document_entry_json(entry));
  });
  return compact_json_answer(array);
}

std::string add_document_command(StoreHandle<DocumentStore>& documents, const Clock& clock,
                                 FileDialogs& dialogs) {
  const std::optional<std::filesystem::path> picked = dialogs.choose_file_to_open(
      FileDialogFilter{"Documents", {"pdf", "png", "jpg", "jpeg", "heic", "heif", "webp"}});
  // Cancelling ends here, before the import, so the store is left as it was.
  if (!picked) return file_outcome_cancelled();
  auto added = import_document_file(documents, clock, picked_file_display_name(*picked, "Document"), *picked);
  if (!added) return file_outcome_failed(added.error());
  return file_outcome_success(document_entry_json(*added));
}

std::expected<std::string, JsonError> rename_document_command(StoreHandle<DocumentStore>& documents,
                                                              const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  const std::uint64_t id = fields.required("id", read_u64);
  std::string name = fields.required("name", read_string);
  if (auto read = fields.finish(true); !read) return std::unexpected(std::move(read.error()));
  return bool_json_answer(rename_document(documents, id, std::move(name)));
}

std::expected<std::string, JsonError> remove_document_command(StoreHandle<DocumentStore>& documents,
                                                              const JsonNode& arguments) {
  const auto id = read_document_id(arguments);
  if (!id) return std::unexpected(id.error());
  return bool_json_answer(remove_document(documents, *id));
}

std::expected<std::string, JsonError> get_document_bytes_command(StoreHandle<DocumentStore>& documents,
                                                                 const JsonNode& arguments) {
  const auto id = read_document_id(arguments);
  if (!id) return std::unexpected(id.error());
  const std::optional<std::string> content = document_content(documents, *id);
  // A missing value and empty content differ for the page: the first answers null, the second the
  // empty JSON string "".
  if (!content) return null_json_answer();
  std::string answer;
  append_json_string(answer, *content);
  return answer;
}

std::expected<std::string, JsonError> preview_document_command(const CardServices& cards,
                                                               const JsonNode& arguments) {
  const auto id = read_document_id(arguments);
  if (!id) return std::unexpected(id.error());
  // The call's outcome is not passed on: once the id has been read, the page gets null whatever
  // the preview does.
  show_document_preview(cards, *id);
  return null_json_answer();
}

std::string focus_document_preview_command(const BarFocus& bar) {
  // Focusable is switched on before focus is requested, since the bar has to accept focus first;
  // unfocus_document_preview_command switches it off again.
  set_kovi_bar_focusable(bar, true);
  focus_kovi_bar(bar);
  return null_json_answer();
}

std::string unfocus_document_preview_command(const BarFocus& bar) {
  set_kovi_bar_focusable(bar, false);
  return null_json_answer();
}

}  // namespace nuvra
