/*
 * Runs the worker's cycle of reading a line, parsing it, answering it and writing the reply, so
 * one reply is flushed before the next line is read. A request that cannot be parsed or answered
 * becomes an error reply and the loop goes on. A failed read or write ends it with a FatalError.
 */
#include "worker/request_loop.h"

#include <fmt/format.h>

#include <chrono>
#include <optional>

#include "worker/reply_writer.h"
#include "worker/request_reader.h"
#include "worker/run_request.h"

namespace nuvra {

namespace {

const std::string too_long_message =
    fmt::format("request line longer than {} bytes", worker_request_line_max_bytes);

}  // namespace

std::expected<void, FatalError> serve_requests(LineReader& input, std::FILE* output, std::FILE* log,
                                               WorkerSession& session) {
  while (true) {
    const auto line = input.next_line();
    if (!line) return std::unexpected(FatalError{line.error(), ""});
    // An empty optional is the end of the input, the only way out that is not an error.
    if (!*line) return {};
    if ((*line)->too_long) {
      // Refused unread: no request that long fits the context, and parsing and tokenizing it would
      // take seconds and much memory.
      ++session.request_count;
      const auto written = write_reply(output, "", too_long_message);
      if (!written) return std::unexpected(FatalError{written.error(), ""});
      continue;
    }
    const auto text = request_text((*line)->bytes);
    if (text.empty()) continue;

    // Counted before parsing, so a malformed request uses up a number too.
    ++session.request_count;
    // Started before parsing, so the total time in the timing line includes it.
    const auto start = std::chrono::steady_clock::now();
    const auto request = read_worker_request(text);
    const auto answer = request ? run_request(session, *request, start, log)
                                : std::expected<std::string, std::string>(std::unexpect, request.error());
    const auto written =
        answer ? write_reply(output, *answer, std::nullopt) : write_reply(output, "", answer.error());
    if (!written) return std::unexpected(FatalError{written.error(), ""});
  }
}

}  // namespace nuvra
