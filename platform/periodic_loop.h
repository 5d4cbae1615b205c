#pragma once

#include <cstdint>
#include <functional>
#include <stop_token>

#include "platform/clock.h"

namespace nuvra {

// The body of every periodic thread: sleep one period, then run `pass` with the clock's monotonic
// time, again and again. The work belongs in `pass`, which tests call directly; this loop only adds
// the waiting. Long-lived threads pass no stop token and run until the process ends; the loop ends
// after the pass during which a stop was requested (or before the first, when requested already).
void run_periodic_loop(Clock& clock, std::uint64_t period_ms, const std::function<void(std::uint64_t)>& pass,
                       std::stop_token stop = {});

}  // namespace nuvra
