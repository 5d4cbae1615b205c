/*
 * Two pure mappings narrow storage errors to the failure kinds shown to the pages; the store-error
 * one looks at the error's kind first and leaves the write class to the other.
 */
#include "core/documents/file_failure_kind.h"

namespace nuvra {

FileFailureKind file_failure_of_write(WriteFailureClass failure) {
  switch (failure) {
    case WriteFailureClass::StorageFull: return FileFailureKind::StorageFull;
    case WriteFailureClass::ReadOnlyFilesystem: return FileFailureKind::ReadOnlyFilesystem;
    case WriteFailureClass::PermissionDenied: return FileFailureKind::PermissionDenied;
    // Other leaves the switch and becomes Unknown below; without a default label, the compiler can
    // warn about a class added later.
    case WriteFailureClass::Other: break;
  }
  return FileFailureKind::Unknown;
}

FileFailureKind file_failure_of_store_error(const StoreError& error) {
  return error.kind == StoreError::WriteFailed ? file_failure_of_write(error.write_failure)
                                               : FileFailureKind::Unknown;
}

}  // namespace nuvra
