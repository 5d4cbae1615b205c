#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace nuvra {

// An operating-system error as notices word it: the system's message followed by " (os error {code})".
std::string os_error_text(std::error_code code);

// Every write-failure notice begins with these 13 bytes.
inline constexpr std::string_view write_failure_prefix = "write failed:";

// Why one file write failed: an operating-system error, or one the program raised itself.
class WriteError {
 public:
  static WriteError from_os(std::error_code code);
  static WriteError raised(std::string text);

  // Empty for errors the program raised itself.
  const std::error_code& os_error() const { return os_error_; }
  // The system's message followed by " (os error {code})", or the program's own text.
  const std::string& text() const { return text_; }

 private:
  WriteError(std::error_code code, std::string text) : os_error_(code), text_(std::move(text)) {}
  std::error_code os_error_;
  std::string text_;
};

enum class WriteFailureClass : std::uint8_t { StorageFull, ReadOnlyFilesystem, PermissionDenied, Other };

WriteFailureClass classify_write_error(const WriteError& error);
// The notice a failed save records: "write failed: storage full", ..., or "write failed: {error}".
std::string write_failure_text(WriteFailureClass failure, const WriteError& error);

}  // namespace nuvra
