#include "worker/worker_main.h"

#include <llama.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <expected>
#include <memory>
#include <string>

#include "core/runtime/log_line.h"
#include "core/runtime/processor_count.h"
#include "engines/engine_runtime.h"
#include "worker/fatal_error.h"
#include "worker/line_reader.h"
#include "worker/model_path.h"
#include "worker/request_loop.h"
#include "worker/thread_count.h"
#include "worker/worker_session.h"

namespace nuvra {

namespace {

constexpr const char* log_prefix = "[llm-worker] ";
constexpr std::uint32_t context_positions = 4096;

void log_line(std::string_view line) { write_log_line(stderr, std::string(log_prefix).append(line)); }

// The library's back end lives from before the model is loaded until after it is freed.
struct LlamaBackend {
  LlamaBackend() { llama_backend_init(); }
  ~LlamaBackend() { llama_backend_free(); }
  LlamaBackend(const LlamaBackend&) = delete;
  LlamaBackend& operator=(const LlamaBackend&) = delete;
};

// Start-up and the request loop. Everything it created is released when it returns, before a
// fatal error is reported, so the report is the last thing the worker writes.
[[nodiscard]] std::expected<void, FatalError> start_and_serve(int argc, char** argv) {
  const auto path = find_model_path(argc, argv, std::getenv("KOVI_LLM_MODEL"));
  if (!path) return std::unexpected(FatalError{"model path required (argv[1] or KOVI_LLM_MODEL)", ""});
  const bool suppress_think = names_qwen3_model(*path);
  if (suppress_think) log_line("Qwen3 model detected \u2014 suppressing its <think> reasoning phase");

  start_engines(log_prefix);
  const LlamaBackend backend;
  auto model_parameters = llama_model_default_params();
  model_parameters.n_gpu_layers = 999;  // everything; without a GPU back end it changes nothing
  const std::unique_ptr<llama_model, decltype(&llama_model_free)> model(
      llama_model_load_from_file(path->c_str(), model_parameters), llama_model_free);
  if (!model)
    return std::unexpected(FatalError{"failed to load model " + *path, "null result from llama cpp"});
  log_line("model loaded, ready");

  const auto defaults = llama_context_default_params();
  const int logical = logical_processor_count();
  const int threads = worker_thread_count(logical, defaults.n_threads);
  write_log_line(stderr,
                 thread_count_log_line(logical, threads, defaults.n_threads, defaults.n_threads_batch));

  // n_batch, n_ubatch and the single sequence keep the library's defaults; prompts longer than
  // n_batch are decoded in slices (TokenBatch::decode).
  auto context_parameters = llama_context_default_params();
  context_parameters.n_ctx = context_positions;
  context_parameters.n_threads = threads;
  context_parameters.n_threads_batch = threads;
  const std::unique_ptr<llama_context, decltype(&llama_free)> context(
      llama_init_from_model(model.get(), context_parameters), llama_free);
  if (!context) return std::unexpected(FatalError{"null reference from llama.cpp", ""});

  WorkerSession session;
  session.context = context.get();
  session.suppress_think = suppress_think;
  LineReader input(STDIN_FILENO);
  return serve_requests(input, stdout, stderr, session);
}

}  // namespace

int worker_main(int argc, char** argv) {
  // A client that closed our output must show as a failed write (status 1), not kill us silently.
  std::signal(SIGPIPE, SIG_IGN);
  if (const auto ran = start_and_serve(argc, argv); !ran) {
    std::fputs(fatal_error_report(ran.error()).c_str(), stderr);
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}

}  // namespace nuvra
