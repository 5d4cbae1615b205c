/*
 * Starts the worker as a child process and carries single exchanges over its pipes.
 * start_local_worker hands back a connection that the caller keeps between exchanges.
 * worker_request sends the whole line first and then reads up to a line end, with both halves
 * drawing on one deadline. Bytes that arrive past that line end stay in the connection and are
 * searched first by the next call. Failures come back as values with a kind, and the connection
 * stays open, so whether to keep the worker is the caller's decision.
 */
#include "app/local_worker/worker_connection.h"

#include <fmt/format.h>

#include <array>
#include <cstdio>
#include <system_error>

#include "app/local_worker/worker_executable.h"
#include "core/local_model/worker_protocol.h"
#include "core/runtime/engine_thread_wait.h"
#include "core/runtime/log_line.h"
#include "core/storage/file_names.h"
#include "core/text/utf8.h"

namespace nuvra {

namespace {

// The reader's buffer: one read takes at most this much of the worker's output.
constexpr std::size_t read_chunk_bytes = 8 * 1024;

std::unexpected<WorkerRequestError> failure(WorkerRequestError::Kind kind, std::string message) {
  return std::unexpected(WorkerRequestError{kind, std::move(message)});
}

std::unexpected<WorkerRequestError> timed_out(std::uint64_t limit_ms) {
  return failure(WorkerRequestError::Kind::TimedOut,
                 fmt::format("local worker gave no answer within {} ms", limit_ms));
}

}  // namespace

std::optional<WorkerConnection> start_local_worker(ProcessLauncher& launcher, const WorkerStartPlan& plan) {
  const auto executable = find_worker_executable(plan.search_folders);
  if (!executable) return std::nullopt;
  std::error_code error;
  // With the error code passed, exists does not throw on a file system error but answers false, so
  // a model path that cannot be checked counts as not found.
  if (!std::filesystem::exists(plan.model_path, error)) {
    write_log_line(stderr, fmt::format("[kovi] local model not found at {}", plan.model_path.string()));
    return std::nullopt;
  }
  auto launched = launcher.launch(ProcessLaunch{*executable,
                                                {plan.model_path.string()},
                                                worker_log_path(plan.data_folder),
                                                {fmt::format("{}={}", engine_spin_variable, engine_spin_count)}});
  if (!launched) {
    write_log_line(stderr, fmt::format("[kovi] local LLM worker failed to start: {}", launched.error()));
    return std::nullopt;
  }
  // Losing the log file is not fatal: the process runs, so only a line is written and the
  // connection is still returned.
  if (launched->error_log_failure) {
    write_log_line(stderr,
                   fmt::format("[kovi:win] could not open llm-worker.log ({}) \u2014 worker stderr discarded",
                               *launched->error_log_failure));
  }
  write_log_line(stderr, fmt::format("[kovi] local LLM worker started ({})", executable->string()));
  return WorkerConnection{std::move(launched->process), *executable, {}};
}

std::expected<std::string, WorkerRequestError> worker_request(WorkerConnection& connection,
                                                              std::span<const ChatMessage> messages,
                                                              std::string_view purpose, Clock& clock,
                                                              std::uint64_t limit_ms) {
  // Fixed once for writing and reading together: if writing takes 400 of 1000 ms, reading has 600
  // left.
  const std::uint64_t deadline = clock.monotonic_ms() + limit_ms;
  const auto time_left = [&]() -> std::uint64_t {
    const std::uint64_t now = clock.monotonic_ms();
    // The values are unsigned, so subtracting after the deadline would wrap round to a huge wait
    // instead of giving 0.
    return now >= deadline ? 0 : deadline - now;
  };

  const std::string line = worker_request_line(messages, purpose);
  // The last byte of the line is not counted, and a length equal to the maximum still goes out.
  if (const std::size_t length = line.size() - 1; length > worker_request_line_max_bytes) {
    return failure(WorkerRequestError::Kind::TooLong,
                   fmt::format("request of {} bytes is longer than the local worker reads ({} bytes)", length,
                               worker_request_line_max_bytes));
  }
  std::string_view rest = line;
  while (!rest.empty()) {
    const std::uint64_t left = time_left();
    if (left == 0) return timed_out(limit_ms);
    const auto written = connection.process->write_input(rest, left);
    if (!written) {
      // A timed-out write is not a failure by itself: the loop asks time_left again, and only 0
      // there ends the request, possibly with part of the line already sent.
      if (written.error().kind == PipeError::Kind::TimedOut) continue;
      return failure(WorkerRequestError::Kind::Stream, written.error().text);
    }
    if (*written == 0) return failure(WorkerRequestError::Kind::Stream, "failed to write whole buffer");
    // A write may take only part of the line; the next round goes on with the bytes that remain.
    rest.remove_prefix(*written);
  }

  // Within the loop this counts the bytes known to hold no line end; after it, the length of the
  // answer. With "ab" searched and "c\nd" read next, the search resumes at 2, finds the end at 3
  // and sets 4, so "d" stays unread.
  std::size_t scanned = 0;
  bool ended = false;
  for (;;) {
    if (const auto end = connection.unread.find('\n', scanned); end != std::string::npos) {
      scanned = end + 1;
      break;
    }
    scanned = connection.unread.size();
    const std::uint64_t left = time_left();
    if (left == 0) return timed_out(limit_ms);
    std::array<char, read_chunk_bytes> chunk;
    const auto count = connection.process->read_output(chunk, left);
    if (!count) {
      if (count.error().kind == PipeError::Kind::TimedOut) continue;
      return failure(WorkerRequestError::Kind::Stream, count.error().text);
    }
    // Zero bytes means the output has ended. What came before is still taken as an answer without
    // its line end, since scanned already equals the buffer's size.
    if (*count == 0) {
      ended = true;
      break;
    }
    connection.unread.append(chunk.data(), *count);
  }
  if (ended && connection.unread.empty())
    return failure(WorkerRequestError::Kind::Stream, "local worker closed");
  const std::string answer = connection.unread.substr(0, scanned);
  // Removed before the checks below, so that a malformed answer is not met again by the next
  // request.
  connection.unread.erase(0, scanned);
  // Set even for an answer that is then rejected, because any line back shows that the worker is
  // past its start.
  connection.has_answered = true;
  if (!is_well_formed_utf8(answer))
    return failure(WorkerRequestError::Kind::Answer, "stream did not contain valid UTF-8");
  auto reply = read_worker_reply(answer);
  if (!reply) return failure(WorkerRequestError::Kind::Answer, std::move(reply.error()));
  return std::move(*reply);
}

}  // namespace nuvra
