#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace nuvra {

// One segment the recogniser heard. Times are centiseconds (10 ms) from the first decoded sample.
struct AsrSegment {
  std::string text;  // UTF-8, as the model produced it
  std::int64_t t0 = 0;
  std::int64_t t1 = 0;

  friend bool operator==(const AsrSegment&, const AsrSegment&) = default;
};

// The texts of the segments that end after `start_offset` (centiseconds), in order and without
// separators. The final pass decodes again the last second of audio that incremental passes already
// confirmed and leaves out what ends inside that overlap.
std::string segment_texts_after(std::span<const AsrSegment> segments, std::int64_t start_offset);

}  // namespace nuvra
