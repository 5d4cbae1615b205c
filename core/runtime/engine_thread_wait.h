#pragma once

#include <string_view>

namespace nuvra {

// How the engines' compute threads wait for each other. They meet at every step of a decode, and
// OpenMP's default has a waiting thread spin for a long while before it sleeps: on a machine whose
// processors other programs keep busy, that spinning takes the time the awaited threads need (a
// 10-second dictation's release to paste went from 0.6 s to 36 s with every core busy). A short
// spin, then sleep, answered fastest there and no slower on a quiet machine
// (nuvra-cleanup-wait-policy-bench, nuvra-dictation-pipeline-bench). The OpenMP runtime reads the
// variable once, when it is loaded: it must be in a process's environment from its start.
inline constexpr std::string_view engine_spin_variable = "GOMP_SPINCOUNT";
inline constexpr std::string_view engine_spin_count = "10000";
// Also sets a wait of OpenMP's own: whoever set either has chosen how the threads wait.
inline constexpr std::string_view engine_wait_policy_variable = "OMP_WAIT_POLICY";

}  // namespace nuvra
