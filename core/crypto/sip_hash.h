#pragma once

#include <cstdint>
#include <string_view>

namespace nuvra {

// SipHash-1-3 (one compression and three finalisation rounds, OpenSSL's implementation) of `bytes`
// under the key (0, 0). Not a defence against chosen input: it only fingerprints data that this
// program produced itself (the worker's prompt prefixes, the grouping key of diagnostic reports).
std::uint64_t sip_hash_1_3(std::string_view bytes);

}  // namespace nuvra
