#pragma once

#include <cstdint>
#include <span>

namespace nuvra {

// Where nonces and keys come from. The system source is the only one the program uses; tests pass
// one that fails to check what happens when the operating system cannot deliver random bytes.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // Fills all of `out`, or answers false and leaves nothing usable in it.
  [[nodiscard]] virtual bool fill(std::span<std::uint8_t> out) = 0;
};

// The operating system's cryptographically secure random source, shared by every thread.
RandomSource& system_random_source();

}  // namespace nuvra
