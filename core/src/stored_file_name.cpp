/*
 * Reads a file name as a number and what follows its first dot: "+12.tar.gz" gives 12 and
 * "tar.gz", while ".txt" and "12" give nothing.
 */
#include "stored_file_name.h"

#include <algorithm>
#include <charconv>

namespace nuvra {

std::optional<StoredFileName> split_stored_file_name(std::string_view name) {
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  std::string_view digits = name.substr(0, dot);
  if (digits.starts_with('+')) digits.remove_prefix(1);
  if (digits.empty() || !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  std::uint64_t number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // A run of digits beyond 64 bits, such as 18446744073709551616, passes the check above and is
  // refused here.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return StoredFileName{number, name.substr(dot + 1)};
}

}  // namespace nuvra
