#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/process_launcher.h"

namespace nuvra::bench {

// The clean-up model of the worker benchmarks: the half-billion llama shape with random weights
// (1.26 GB, the one nuvra-llm-worker-bench uses), generated into the temporary folder on the first
// run and kept.
std::filesystem::path half_billion_llama_model();

// Random weights never end an answer by themselves: answers are cut at a sentence's worth of tokens.
inline constexpr int cleanup_answer_tokens = 20;

// The worker's request line `line` with its answer cut at cleanup_answer_tokens.
std::string with_cleanup_answer_limit(std::string line);

// A worker process as the program's worker slot talks to it, with every request line's answer cut at
// cleanup_answer_tokens on its way in. A line reaches it whole in one write (as worker_request hands
// it over), which it passes on whole.
class AnswerLimitedWorker final : public ChildProcess {
 public:
  explicit AnswerLimitedWorker(std::unique_ptr<ChildProcess> worker) : worker_(std::move(worker)) {}

  [[nodiscard]] std::expected<std::size_t, PipeError> write_input(std::string_view bytes,
                                                                  std::uint64_t wait_ms) override;
  [[nodiscard]] std::expected<std::size_t, PipeError> read_output(std::span<char> buffer,
                                                                  std::uint64_t wait_ms) override {
    return worker_->read_output(buffer, wait_ms);
  }
  std::optional<ProcessExit> exit_status(std::uint64_t wait_ms) override { return worker_->exit_status(wait_ms); }
  void terminate() override { worker_->terminate(); }

 private:
  std::unique_ptr<ChildProcess> worker_;
};

}  // namespace nuvra::bench
