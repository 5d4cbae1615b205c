#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace nuvra {

// The identifier of a new record of a list store: the largest identifier present plus one, 0 for an
// empty list. None when the largest is already the maximum: identifiers never wrap round to one that
// may be in use, so adding the record is refused.
template <class Item>
std::optional<std::uint64_t> next_record_id(const std::vector<Item>& items, std::uint64_t Item::*id) {
  if (items.empty()) return 0;
  const std::uint64_t largest = std::ranges::max(items, {}, id).*id;
  if (largest == std::numeric_limits<std::uint64_t>::max()) return std::nullopt;
  return largest + 1;
}

}  // namespace nuvra
