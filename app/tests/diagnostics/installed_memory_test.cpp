/*
 * Checks the conversion of a byte count to whole gigabytes, where zero bytes means the size is
 * unknown.
 */
#include "app/diagnostics/installed_memory.h"

#include <gtest/gtest.h>

#include <limits>

namespace nuvra {
namespace {

constexpr std::uint64_t mib = 1ull << 20;
constexpr std::uint64_t gib = 1ull << 30;

TEST(MemoryGbFromTotalBytes, RoundsToTheNearestWholeGigabyte) {
  struct Case {
    std::uint64_t total;
    std::optional<std::uint32_t> expected;
  };
  // Half a gigabyte rounds up: 512 MiB gives 1, one byte less gives 0. The largest input would
  // round to 2^34, so the answer stops at the 32-bit maximum.
  const Case cases[] = {
      {0, std::nullopt},
      {1, 0u},
      {512 * mib - 1, 0u},
      {512 * mib, 1u},
      {16 * gib - 300 * mib, 16u},  // what a 16 GiB machine reports after firmware reservations
      {16 * gib + 512 * mib - 1, 16u},
      {16 * gib + 512 * mib, 17u},
      {std::numeric_limits<std::uint64_t>::max(), std::numeric_limits<std::uint32_t>::max()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(memory_gb_from_total_bytes(c.total), c.expected) << c.total;
  }
}

}  // namespace
}  // namespace nuvra
