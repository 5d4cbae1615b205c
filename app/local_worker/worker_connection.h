#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/local_model/chat_message.h"
#include "platform/clock.h"
#include "platform/process_launcher.h"

namespace nuvra {

// A running worker: the child with its piped input and output, and what was read past the last
// answer line. Owned by the worker slot, which lets one request at a time use it.
struct WorkerConnection {
  std::unique_ptr<ChildProcess> process;
  std::filesystem::path executable;
  std::string unread;
  // Whether an answer line has come back: until then the worker may still be loading its model, which
  // the first exchange waits for.
  bool has_answered = false;
};

// Where and with what a worker is started.
struct WorkerStartPlan {
  // worker_search_folders() of the folder that holds own_executable_path().
  std::vector<std::filesystem::path> search_folders;
  std::filesystem::path model_path;   // local_llm_model_path()
  std::filesystem::path data_folder;  // holds worker_log_path()
};

// Finds the worker program, checks that the model file exists and starts the program with the
// model's path as its one argument, its standard error appended to "llm-worker.log" in the data
// folder. Nothing when it could not start; every failure but a missing program logs one line.
std::optional<WorkerConnection> start_local_worker(ProcessLauncher& launcher, const WorkerStartPlan& plan);

struct WorkerRequestError {
  enum class Kind {
    Answer,    // the worker answered, with an error or with a line we cannot read
    Stream,    // its input or output failed or ended: it is gone or going
    TimedOut,  // no whole answer line within the time allowed
    TooLong,   // the request line is longer than the worker reads; nothing was sent
  };
  Kind kind = Kind::Answer;
  std::string message;
};

// One exchange: writes the request line, reads one answer line. The whole exchange gets at most
// `limit_ms` of `clock` time. The caller holds the connection exclusively for the call. A request
// the worker would refuse for its length is not sent.
[[nodiscard]] std::expected<std::string, WorkerRequestError> worker_request(
    WorkerConnection& connection, std::span<const ChatMessage> messages, std::string_view purpose,
    Clock& clock, std::uint64_t limit_ms);

}  // namespace nuvra
