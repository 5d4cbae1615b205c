#pragma once

#include <cstdint>

#include "core/json/json_enum.h"
#include "core/storage/write_failure.h"
#include "core/stores/store_error.h"

namespace nuvra {

// Why an import or a generation of a document or template failed; the pages receive it by name.
enum class FileFailureKind : std::uint8_t {
  UnsupportedFileType,        // the picked file's extension is not one the command takes
  SourceUnreadable,           // the picked file cannot be read
  TemplateUnparseable,        // an imported template's placeholders cannot be scanned
  StoredTemplateUnavailable,  // the stored template is missing, unreadable or cannot be decrypted
  TemplateRewriteFailed,      // the template cannot be filled with the values
  StorageFull,
  ReadOnlyFilesystem,
  PermissionDenied,
  Unknown,  // anything else: no store, no such template, a locked identity, no data key...
};
inline constexpr JsonEnumNames<FileFailureKind, 9> file_failure_kind_names{
    {"UnsupportedFileType", "SourceUnreadable", "TemplateUnparseable", "StoredTemplateUnavailable",
     "TemplateRewriteFailed", "StorageFull", "ReadOnlyFilesystem", "PermissionDenied", "Unknown"}};

// The kind of a failed file-system step: storage full, read-only or permission denied by its class,
// Unknown for any other.
FileFailureKind file_failure_of_write(WriteFailureClass failure);
// The kind of a failed encrypted write: a file-system failure by its class; a locked identity, a
// missing data key or a sealing failure are Unknown.
FileFailureKind file_failure_of_store_error(const StoreError& error);

}  // namespace nuvra
