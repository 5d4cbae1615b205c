#pragma once

#include <chrono>
#include <cstdio>
#include <expected>
#include <string>

#include "worker/worker_request.h"
#include "worker/worker_session.h"

namespace nuvra {

// Answers one parsed request: prompt assembly, prefix reuse and prompt decoding, then greedy
// generation. On success it writes the timing line to `log` and gives the reply text; a failure
// gives the error reply's text. Either way the worker serves on.
[[nodiscard]] std::expected<std::string, std::string> run_request(
    WorkerSession& session, const WorkerRequest& request, std::chrono::steady_clock::time_point request_start,
    std::FILE* log);

}  // namespace nuvra
