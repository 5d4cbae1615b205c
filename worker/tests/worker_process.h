#pragma once

#include <optional>
#include <string>
#include <vector>

namespace nuvra {

// One run of the real nuvra-llm-worker through pipes.
struct WorkerRun {
  int exit_status = -1;  // -1 when it did not exit normally
  std::string output;    // standard output: the reply lines
  std::string log;       // standard error

  std::vector<std::string> replies() const;
  // The "[llm-timing ...]" lines, in order.
  std::vector<std::string> timing_lines() const;
};

// Where the worker's standard error goes: a pipe the run collects into `log`, or /dev/full, where
// every write fails.
enum class WorkerLog { Captured, FullDevice };

// Runs the worker with `arguments` after its name, writes `input` to its standard input and closes
// it, and collects everything it writes until it exits. KOVI_LLM_MODEL is set to `model_variable`
// when given and removed from the environment otherwise.
WorkerRun run_worker(const std::vector<std::string>& arguments, const std::string& input,
                     const std::optional<std::string>& model_variable = std::nullopt,
                     WorkerLog log = WorkerLog::Captured);

// A field of a timing line: timing_field(line, "prefill_tokens") gives "41".
std::string timing_field(const std::string& timing_line, const std::string& name);

// The reply line for a successful answer or an error, as the worker writes it (JSON-escaped).
std::string text_reply(const std::string& escaped_text);
std::string error_reply(const std::string& escaped_error);

}  // namespace nuvra
