#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <ranges>
#include <utility>
#include <vector>

namespace nuvra {

// Sums over stored numbers never wrap around. A file may hold any 64-bit value, and a wrapped sum
// would turn a far-future time into a past one (expiring an item at once) or hand out an identifier
// that is already taken.

inline constexpr std::uint64_t largest_u64 = std::numeric_limits<std::uint64_t>::max();

// a + b, held at the largest value.
constexpr std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
  return b > largest_u64 - a ? largest_u64 : a + b;
}

// Whether an item stamped at `ts` has outlived `retention` seconds at `now`: ts + retention <= now.
// An item whose expiry time lies beyond 64 bits never expires.
constexpr bool has_expired(std::uint64_t ts, std::uint64_t retention, std::uint64_t now) {
  return retention <= largest_u64 - ts && ts + retention <= now;
}

// Moves out, in list order, every record whose time `stamp` has outlived `retention` at `now`
// (has_expired); the others stay in their order.
template <class Record>
std::vector<Record> move_out_expired(std::vector<Record>& records, std::uint64_t Record::*stamp,
                                     std::uint64_t now, std::uint64_t retention) {
  std::vector<Record> expired;
  std::vector<Record> kept;
  for (Record& record : records) {
    (has_expired(record.*stamp, retention, now) ? expired : kept).push_back(std::move(record));
  }
  records = std::move(kept);
  return expired;
}

// The identifier of a new record of a list store: the largest identifier present plus one, 0 for an
// empty list. None when the largest is already the largest value: adding is then refused rather than
// reusing an identifier.
template <class Records>
std::optional<std::uint64_t> next_record_id(const Records& records) {
  if (std::ranges::empty(records)) return 0;
  const std::uint64_t largest =
      std::ranges::max(records | std::views::transform([](const auto& record) { return record.id; }));
  if (largest == largest_u64) return std::nullopt;
  return largest + 1;
}

}  // namespace nuvra
