#pragma once

#include <string_view>

namespace nuvra {

// Stops the program on a condition it cannot continue from (a broken invariant, a missing system
// facility). The message is the one line a user or developer gets to see.
[[noreturn]] void fatal(std::string_view message);

}  // namespace nuvra
