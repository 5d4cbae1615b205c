#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace nuvra {

// The name of a stored document or template file: its entry's identifier in decimal, a dot and an
// extension, "12.pdf". Split at the first dot; the number is digits only, with one optional leading
// plus sign, and fits in 64 bits. Anything else ("a.pdf", ".pdf", "+.pdf", "12", a separator or a
// second dot in the number) is no stored file's name. The extension is the owner's to check.
struct StoredFileName {
  std::uint64_t number;
  std::string_view extension;  // everything after the first dot
};

std::optional<StoredFileName> split_stored_file_name(std::string_view name);

}  // namespace nuvra
