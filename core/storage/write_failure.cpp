/*
 * Sorts failed writes into a few classes and words them for notices. An error carries either a
 * system code with its text or a raised text with an empty code; classification looks at the code
 * alone, so raised errors end up as Other.
 */
#include "core/storage/write_failure.h"

#include <fmt/format.h>

#include <cerrno>

namespace nuvra {

std::string os_error_text(std::error_code code) {
  return fmt::format("{} (os error {})", code.message(), code.value());
}

WriteError WriteError::from_os(std::error_code code) { return {code, os_error_text(code)}; }

WriteError WriteError::raised(std::string text) { return {std::error_code(), std::move(text)}; }

WriteFailureClass classify_write_error(const WriteError& error) {
  const std::error_code& code = error.os_error();
  // The errno constants below have their meaning only in these two categories; another category
  // could use the same number for something else.
  if (!code || (code.category() != std::system_category() && code.category() != std::generic_category())) {
    return WriteFailureClass::Other;
  }
  switch (code.value()) {
    case ENOSPC:
    case EDQUOT: return WriteFailureClass::StorageFull;
    case EROFS: return WriteFailureClass::ReadOnlyFilesystem;
    case EACCES:
    case EPERM: return WriteFailureClass::PermissionDenied;
    default: return WriteFailureClass::Other;
  }
}

std::string write_failure_text(WriteFailureClass failure, const WriteError& error) {
  switch (failure) {
    case WriteFailureClass::StorageFull: return "write failed: storage full";
    case WriteFailureClass::ReadOnlyFilesystem: return "write failed: read-only filesystem";
    case WriteFailureClass::PermissionDenied: return "write failed: permission denied";
    case WriteFailureClass::Other: break;
  }
  // Only Other shows the error's own text, for example "write failed: Input/output error (os error
  // 5)".
  return fmt::format("write failed: {}", error.text());
}

}  // namespace nuvra
