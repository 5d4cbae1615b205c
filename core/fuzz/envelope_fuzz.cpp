// Arbitrary bytes as an envelope: opening must fail cleanly or succeed, never crash. The same bytes as
// a plaintext must seal and open back unchanged, and fail once any byte of the envelope changes.
#include <algorithm>
#include <cstdlib>

#include "core/crypto/envelope.h"

namespace {

const nuvra::DataKey& fuzz_key() {
  static const nuvra::DataKey key(nuvra::DataKey::Bytes{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                                        12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
                                                        23, 24, 25, 26, 27, 28, 29, 30, 31, 32});
  return key;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const nuvra::ByteView input(data, size);
  const auto opened = nuvra::open_envelope(fuzz_key(), "notes", input);
  if (opened && opened->size() + nuvra::envelope_overhead != size) std::abort();
  if (!opened && size <= 3 && opened.error() != nuvra::EnvelopeError::Truncated) std::abort();

  const auto sealed = nuvra::seal_envelope(fuzz_key(), "notes", input);
  if (!sealed) std::abort();
  const auto reopened = nuvra::open_envelope(fuzz_key(), "notes", *sealed);
  if (!reopened || !std::equal(reopened->begin(), reopened->end(), input.begin(), input.end())) std::abort();

  if (size > 0) {
    nuvra::Bytes damaged = *sealed;
    damaged[4 + data[0] % (damaged.size() - 4)] ^= static_cast<std::uint8_t>(1u << (data[size - 1] % 8));
    if (nuvra::open_envelope(fuzz_key(), "notes", damaged)) std::abort();
  }
  return 0;
}
