/*
 * Fills spans with random bytes from OpenSSL through one stateless object that lives for the whole
 * process.
 */
#include "core/crypto/random_source.h"

#include <openssl/rand.h>

#include <algorithm>
#include <climits>

namespace nuvra {
namespace {

class SystemRandomSource final : public RandomSource {
 public:
  bool fill(std::span<std::uint8_t> out) override {
    // RAND_bytes takes an int length, so a longer span is filled in pieces; an empty one succeeds
    // without a call.
    while (!out.empty()) {
      const auto chunk = std::min<std::size_t>(out.size(), INT_MAX);
      if (RAND_bytes(out.data(), static_cast<int>(chunk)) != 1) return false;
      out = out.subspan(chunk);
    }
    return true;
  }
};

}  // namespace

RandomSource& system_random_source() {
  static SystemRandomSource source;
  return source;
}

}  // namespace nuvra
