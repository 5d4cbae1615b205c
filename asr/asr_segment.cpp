/*
 * Joins segment texts past a time cutoff; a segment straddling the cutoff is kept whole.
 */
#include "asr/asr_segment.h"

namespace nuvra {

std::string segment_texts_after(std::span<const AsrSegment> segments, std::int64_t start_offset) {
  std::string text;
  for (const AsrSegment& segment : segments)
    if (segment.t1 > start_offset) text += segment.text;
  return text;
}

}  // namespace nuvra
