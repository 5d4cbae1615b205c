/*
 * Checks the unsigned 64-bit helpers for record ids, sums and expiry at the points where plain
 * arithmetic would wrap around.
 */
#include "core/stores/store_arithmetic.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace nuvra {
namespace {

struct Record {
  std::uint64_t id;
};

TEST(NextRecordId, IsOnePastTheLargestAndRefusesToWrapAround) {
  struct Case {
    std::vector<Record> records;
    std::optional<std::uint64_t> next;
  };
  // An empty list starts at 0. The order of records does not matter: 3, 9, 1 gives 10. Once the
  // largest value is taken there is no next id, even if smaller ones are free.
  const Case cases[] = {
      {{}, 0},
      {{{0}}, 1},
      {{{3}, {9}, {1}}, 10},
      {{{largest_u64 - 1}}, largest_u64},
      {{{largest_u64}}, std::nullopt},
      {{{4}, {largest_u64}, {2}}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(next_record_id(c.records), c.next) << c.records.size();
  }
}

TEST(StoreArithmetic, SumsAndExpiryNeverWrapAround) {
  EXPECT_EQ(saturating_add(1, 2), 3u);
  EXPECT_EQ(saturating_add(largest_u64 - 5, 5), largest_u64);
  EXPECT_EQ(saturating_add(largest_u64 - 5, 86'400), largest_u64);

  constexpr std::uint64_t t = 1'700'000'000;
  // The limit itself counts as expired: after 10'799 the entry still holds, at 10'800 it does not.
  EXPECT_FALSE(has_expired(t, 10'800, t + 10'799));
  EXPECT_TRUE(has_expired(t, 10'800, t + 10'800));
  EXPECT_TRUE(has_expired(0, 0, 0));
  // A wrapped sum would be small and expire at once.
  EXPECT_FALSE(has_expired(largest_u64 - 100, 10'800, largest_u64));
  // Exactly 10'800 has passed here. In the check above only 100 has, yet a sum capped at
  // `largest_u64` would equal the current time and wrongly count as expired.
  EXPECT_TRUE(has_expired(largest_u64 - 10'800, 10'800, largest_u64));
}

}  // namespace
}  // namespace nuvra
