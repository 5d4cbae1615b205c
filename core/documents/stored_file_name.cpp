/*
 * Splits a stored file's name at its first dot and reads the part before it as the number.
 */
#include "core/documents/stored_file_name.h"

#include "core/text/decimal_number.h"

namespace nuvra {

std::optional<StoredFileName> split_stored_file_name(std::string_view name) {
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const auto number = read_decimal(name.substr(0, dot));
  if (!number) return std::nullopt;
  // The extension points into the caller's characters, which must outlive the result; "12.tar.gz"
  // gives 12 and "tar.gz".
  return StoredFileName{*number, name.substr(dot + 1)};
}

}  // namespace nuvra
