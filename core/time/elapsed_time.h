#pragma once

#include <cstdint>

namespace nuvra {

// Milliseconds from `earlier` to `later` on one clock; 0 when `later` is not after it (a time read
// before another thread stored a newer one), never a wrapped-around huge value.
constexpr std::uint64_t elapsed_ms(std::uint64_t later, std::uint64_t earlier) {
  return later > earlier ? later - earlier : 0;
}

}  // namespace nuvra
