#pragma once

#include <string_view>

namespace nuvra {

// Makes whisper.cpp and llama.cpp usable in this process; call it before any of their functions.
// It checks that the C and C++ runtime was loaded from the engines' private prefix (the program was
// linked through nuvra_link_engines and nobody redirected it with LD_LIBRARY_PATH), then loads ggml's
// CPU back ends from that prefix; without a back end whisper aborts on its first model. On failure it
// writes one line with `log_prefix` to stderr and exits the process: nothing can work without it.
// Safe to call from several threads and more than once; the work happens once.
void start_engines(std::string_view log_prefix);

}  // namespace nuvra
