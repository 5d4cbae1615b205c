#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "core/crypto/bytes.h"
#include "core/documents/file_failure_kind.h"
#include "core/documents/template_store.h"
#include "core/storage/file_operations.h"
#include "core/stores/store_handle.h"
#include "platform/clock.h"

namespace nuvra {

// Filling a stored template with values. The store's lock is taken only for short reads and changes:
// never while a file is read or written or a template filled, so a template may be renamed or removed
// meanwhile, and the work goes on with the entry as it was copied.

// The plain bytes of the entry's stored file; none when it is missing or cannot be read or decrypted
// (load_raw_file records why). A Legacy file read while the data key is there is encrypted in place,
// and its entry then says EncryptedV1.
std::optional<Bytes> read_template_file(StoreHandle<TemplateStore>& templates, const TemplateEntry& entry);

// The template's last_values become `values` as a whole, and the store is saved (a failure is only
// the store's notice). Nothing happens when the template is gone.
void update_template_last_values(StoreHandle<TemplateStore>& templates, std::uint64_t id,
                                 const TemplateValues& values);

// Counts `count` generated documents at the clock's time (count_generated_documents) and saves the store.
void record_generated_documents(StoreHandle<TemplateStore>& templates, const Clock& clock, std::size_t count);

// Fills the template and writes the result to `destination`, through a temporary file in its folder
// renamed over it, so a failed write leaves a file already there as it was. Success remembers the
// values and counts one document.
[[nodiscard]] std::expected<void, FileFailureKind> generate_document_from_template(
    StoreHandle<TemplateStore>& templates, const Clock& clock, std::uint64_t id, const TemplateValues& values,
    const std::filesystem::path& destination, FileOperations& files = system_file_operations());

// The filled text of a text template (a DOCX one is Unknown). Success remembers the values and counts
// one document.
[[nodiscard]] std::expected<std::string, FileFailureKind> fill_template_text(
    StoreHandle<TemplateStore>& templates, const Clock& clock, std::uint64_t id,
    const TemplateValues& values);

}  // namespace nuvra
