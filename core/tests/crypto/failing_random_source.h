#pragma once

#include "core/crypto/random_source.h"

namespace nuvra::test {

// A random source whose system call always fails.
class FailingRandomSource final : public RandomSource {
 public:
  bool fill(std::span<std::uint8_t>) override { return false; }
};

}  // namespace nuvra::test
