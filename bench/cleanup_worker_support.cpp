/*
 * Prepares the clean-up benchmarks' model file and shortens the worker's answers by rewriting the
 * token limit in the request's text. AnswerLimitedWorker applies that rewrite to what it is given,
 * then forwards the result to the process it wraps.
 */
#include "bench/cleanup_worker_support.h"

#include <cstdio>
#include <stdexcept>

#include "core/local_model/worker_protocol.h"
#include "tools/llama_test_model.h"

namespace nuvra::bench {

std::filesystem::path half_billion_llama_model() {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / "nuvra-bench" / "half-billion-llama.gguf";
  if (std::filesystem::exists(path)) return path;
  std::fprintf(stderr, "generating %s (about 20 s)\n", path.c_str());
  std::filesystem::create_directories(path.parent_path());
  LlamaTestModelOptions model;
  model.shape = LlamaTestModelShape::HalfBillion;
  if (const auto written = write_llama_test_model(path, model); !written) throw std::runtime_error(written.error());
  return path;
}

std::string with_cleanup_answer_limit(std::string line) {
  const std::string limit = "\"max_tokens\":" + std::to_string(worker_request_max_tokens);
  const auto at = line.find(limit);
  // Throwing here keeps a request with another limit from being measured at full answer length.
  if (at == std::string::npos) throw std::runtime_error("a worker request without the program's token limit");
  line.replace(at, limit.size(), "\"max_tokens\":" + std::to_string(cleanup_answer_tokens));
  return line;
}

std::expected<std::size_t, PipeError> AnswerLimitedWorker::write_input(std::string_view bytes,
                                                                       std::uint64_t wait_ms) {
  const std::string line = with_cleanup_answer_limit(std::string(bytes));
  for (std::string_view rest = line; !rest.empty();) {
    // A write may take just part of the line, so the rest is offered again, with wait_ms granted
    // anew each time.
    const auto written = worker_->write_input(rest, wait_ms);
    if (!written) return written;
    rest.remove_prefix(*written);
  }
  // The caller counts in its own bytes, and the rewritten line can differ in length.
  return bytes.size();
}

}  // namespace nuvra::bench
