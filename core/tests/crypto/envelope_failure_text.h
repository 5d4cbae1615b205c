#pragma once

#include <string>

namespace nuvra::test {

// What an envelope that does not open under the key and identity given says, word for word.
inline const std::string authentication_text =
    "authentication failed (wrong key, corruption, tampering, or store-identity mismatch)";

}  // namespace nuvra::test
