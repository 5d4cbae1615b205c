#pragma once

// What the fuzzers share: a failed check is a crash the fuzzer reports.
#include <cstddef>
#include <cstdlib>
#include <string_view>

namespace nuvra::fuzzing {

inline void check(bool condition) {
  if (!condition) std::abort();
}

// Whether every space-separated piece of `text` occurs in `input`.
inline bool made_of_input_words(std::string_view text, std::string_view input) {
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t space = text.find(' ', start);
    const std::size_t end = space == std::string_view::npos ? text.size() : space;
    if (input.find(text.substr(start, end - start)) == std::string_view::npos) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace nuvra::fuzzing
