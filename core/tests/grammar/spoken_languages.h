#pragma once

namespace nuvra::test {

// The grammar's `spanish` argument, spelled as the language it selects.
inline constexpr bool en = false;
inline constexpr bool es = true;

}  // namespace nuvra::test
