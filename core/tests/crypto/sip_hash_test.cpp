#include "core/crypto/sip_hash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace nuvra {
namespace {

// Output of the SipHash reference implementation (github.com/veorq/SipHash, built as SipHash-1-3)
// under the all-zero key for the messages 00 01 02 ... of the given length, as published in the
// OCaml compiler's test suite (testsuite/tests/hashing). The lengths straddle the 8-byte block
// boundaries, where a wrong tail or length byte would show.
TEST(SipHash13, MatchesTheReferenceImplementationWithTheZeroKey) {
  struct Vector {
    std::size_t length;
    std::uint64_t hash;
  };
  const Vector vectors[] = {
      {0, 0xd1fba762150c532c},  {1, 0x68a914128e01e473},  {2, 0x010bac45c41e3669},  {3, 0x4d4c9a4a8ef6e0ad},
      {4, 0x7cc43f98813e4dbd},  {5, 0x5abe2169dff36275},  {6, 0xe3c25f87624f1cdb},  {7, 0x2f098ab0c751325a},
      {8, 0xead411e67ebe2eea},  {9, 0x75927f9d95124362},  {15, 0xf30eb725bb91c9ea}, {16, 0x8972188433a5c5b7},
      {17, 0x4883c49a2c009c1d}, {31, 0x169739443111d49b}, {32, 0x31ef8061c910629b}, {33, 0x7fb71d24dfa4c9f6},
      {62, 0xa5c708712b617164}, {63, 0x385d3e39e5f37359},
  };
  std::string counting;
  for (int i = 0; i < 64; ++i) counting += static_cast<char>(i);
  for (const Vector& v : vectors) {
    EXPECT_EQ(sip_hash_1_3(std::string_view(counting).substr(0, v.length)), v.hash) << "length " << v.length;
  }
}

}  // namespace
}  // namespace nuvra
