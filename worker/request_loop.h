#pragma once

#include <cstdio>
#include <expected>

#include "worker/fatal_error.h"
#include "worker/line_reader.h"
#include "worker/worker_session.h"

namespace nuvra {

// Answers request lines one at a time, each with one reply line on `output`, until the input ends.
// Blank lines get no reply and are not counted; a line too long for `input` is answered with an
// error unread. Only failures of the input or output end it early.
[[nodiscard]] std::expected<void, FatalError> serve_requests(LineReader& input, std::FILE* output,
                                                             std::FILE* log, WorkerSession& session);

}  // namespace nuvra
