#pragma once

#include <cstdint>

namespace nuvra::x11 {

// Between X key symbols and Windows virtual-key codes. Letters and digits map from both cases;
// sending a virtual key uses the first, unshifted symbol. 0 where there is no counterpart.
std::uint32_t virtual_key_for_keysym(std::uint32_t keysym);
std::uint32_t keysym_for_virtual_key(std::uint32_t virtual_key);

}  // namespace nuvra::x11
