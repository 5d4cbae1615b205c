#pragma once

#include <cstdint>
#include <string>

namespace nuvra {

// One segment the recogniser heard. Times are centiseconds (10 ms) from the first decoded sample.
struct AsrSegment {
  std::string text;  // UTF-8, as the model produced it
  std::int64_t t0 = 0;
  std::int64_t t1 = 0;

  friend bool operator==(const AsrSegment&, const AsrSegment&) = default;
};

}  // namespace nuvra
