#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "worker/worker_request.h"

namespace nuvra {

// Reads one trimmed, non-blank request line: a JSON object with any of the keys messages, system,
// user, max_tokens and purpose (others are skipped), or an array of those values in that order.
// A fault gives "bad request: <what> at line 1 column <n>", n counting bytes from 1 at the line's
// first character; the wording and column of every fault are part of the protocol the desktop
// program logs and tests against.
[[nodiscard]] std::expected<WorkerRequest, std::string> read_worker_request(std::string_view line);

}  // namespace nuvra
