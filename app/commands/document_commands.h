#pragma once

#include <expected>
#include <string>

#include "app/actions/cards/card_services.h"
#include "core/documents/document_store.h"
#include "core/json/json_error.h"
#include "core/json/json_node.h"
#include "core/stores/store_handle.h"
#include "platform/clock.h"
#include "platform/file_dialogs.h"

namespace nuvra {

// The hub's reference-document commands (document_library.h). Each answers the JSON text of its
// reply; a missing or mistyped argument is the argument error, with nothing changed. While the store
// was never opened the list is empty, the content null and the changes false.

// Every document in store order.
std::string get_documents_command(StoreHandle<DocumentStore>& documents);
// The open dialog's "Documents" (pdf and the image kinds); the picked file imported under its name
// without the extension ("Document" when that is not UTF-8): a FileOutcome with the new entry. Runs
// on the blocking pool.
std::string add_document_command(StoreHandle<DocumentStore>& documents, const Clock& clock,
                                 FileDialogs& dialogs);
// `id`, `name`: whether the document exists.
[[nodiscard]] std::expected<std::string, JsonError> rename_document_command(
    StoreHandle<DocumentStore>& documents, const JsonNode& arguments);
// `id`: whether the document was removed.
[[nodiscard]] std::expected<std::string, JsonError> remove_document_command(
    StoreHandle<DocumentStore>& documents, const JsonNode& arguments);
// `id`: the content as a PDF's base64 or an image's data URL, or null.
[[nodiscard]] std::expected<std::string, JsonError> get_document_bytes_command(
    StoreHandle<DocumentStore>& documents, const JsonNode& arguments);
// `id`: the bar's preview of the document, counted as an opening (show_document_preview); null.
[[nodiscard]] std::expected<std::string, JsonError> preview_document_command(const CardServices& cards,
                                                                             const JsonNode& arguments);
// The bar takes keyboard focus for the preview, or gives up the ability again; null.
std::string focus_document_preview_command(const BarFocus& bar);
std::string unfocus_document_preview_command(const BarFocus& bar);

}  // namespace nuvra
