// The local worker on a model of real shape (24 blocks, 896 wide, F16, a 151,936-token vocabulary;
// random weights cost the same as trained ones), with a clean-up chat of 24 messages:
//   BM_PromptDecode     prompt decoding of a repeated request (its prefix reused) against the same
//                       request cold; counter hit_speedup = cold_ms / hit_ms.
//   BM_GenerationSpeed  greedy generation of the worker against a bare llama_decode loop on the same
//                       model, context and thread count; counter worker_vs_bare = the ratio of
//                       their tokens per second.
// Each iteration measures both sides back to back, so load from elsewhere on the machine hits both.
// The model (1.26 GB) is generated into the temporary folder on the first run and kept there.
// Both run at the worker's thread count, or at each count of --threads=N[,N...] (the argument after
// the benchmark's name; 0 stands for the worker's count). --model=PATH loads another model file.
#include <benchmark/benchmark.h>
#include <llama.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_arguments.h"
#include "core/runtime/processor_count.h"
#include "engines/engine_runtime.h"
#include "tools/llama_test_model.h"
#include "worker/chat_prompt.h"
#include "worker/greedy_generation.h"
#include "worker/prompt_decoder.h"
#include "worker/thread_count.h"
#include "worker/token_batch.h"
#include "worker/tokenize_text.h"

namespace {

using Clock = std::chrono::steady_clock;

double milliseconds_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A clean-up chat as the desktop program sends it: the instructions, eleven worked examples and the
// dictation to tidy. It comes to about 1,200 tokens, as a real one does in a real vocabulary; the
// generated model's vocabulary spells most words letter by letter, so its texts are shorter.
nuvra::WorkerRequest cleanup_request() {
  nuvra::WorkerRequest request;
  request.purpose = "cleanup";
  request.max_tokens = 400;
  request.messages.push_back(
      {"system",
       "You clean up dictated text. Fix punctuation, capitals and obvious slips of the tongue; drop "
       "fillers such as um, uh and you know. Keep the speaker's words, tone and language: never "
       "translate, summarise or answer a question in the text. Keep names, numbers and layout "
       "markers exactly. Answer with the cleaned text only, without quotes or comments."});
  const char* examples[][2] = {
      {"um so the call with the design team is at ten tomorrow",
       "The call with the design team is at ten tomorrow."},
      {"send it to ana uh before lunch if you can", "Send it to Ana before lunch if you can."},
      {"we need milk eggs bread and uh coffee", "We need milk, eggs, bread and coffee."},
      {"i think its fine you know lets keep it", "I think it's fine, let's keep it."},
      {"hola como estas te llamo luego", "Hola, ¿cómo estás? Te llamo luego."},
      {"the quarterly report is late again sorry", "The quarterly report is late again, sorry."},
      {"can you like check the server logs tonight", "Can you check the server logs tonight?"},
      {"the meeting moved to friday at three", "The meeting moved to Friday at three."},
      {"thanks for the help see you soon", "Thanks for the help, see you soon."},
      {"its uh three pm in paris right now", "It's 3 p.m. in Paris right now."},
      {"ok so lets ship it on monday morning", "OK, so let's ship it on Monday morning."},
  };
  for (const auto& example : examples) {
    request.messages.push_back({"user", example[0]});
    request.messages.push_back({"assistant", example[1]});
  }
  request.messages.push_back(
      {"user", "so um i was thinking we could move the review to thursday if thats ok with everyone"});
  return request;
}

// Set by --model; empty for the generated half-billion model.
std::string model_path_override;

// The model and one context with the worker's own parameters, loaded once for all benchmarks.
struct Engine {
  llama_model* model = nullptr;
  llama_context* context = nullptr;
  int threads = 1;

  static Engine& get() {
    static Engine engine = load();
    return engine;
  }

 private:
  static Engine load() {
    const std::filesystem::path path =
        !model_path_override.empty()
            ? std::filesystem::path(model_path_override)
            : std::filesystem::temp_directory_path() / "nuvra-bench" / "half-billion-llama.gguf";
    if (model_path_override.empty() && !std::filesystem::exists(path)) {
      std::fprintf(stderr, "generating %s (about 20 s)\n", path.c_str());
      std::filesystem::create_directories(path.parent_path());
      nuvra::LlamaTestModelOptions options;
      options.shape = nuvra::LlamaTestModelShape::HalfBillion;
      if (const auto written = nuvra::write_llama_test_model(path, options); !written) {
        throw std::runtime_error(written.error());
      }
    }
    nuvra::start_engines("[bench] ");
    llama_backend_init();
    llama_log_set([](ggml_log_level, const char*, void*) {}, nullptr);
    Engine engine;
    engine.model = llama_model_load_from_file(path.c_str(), llama_model_default_params());
    if (engine.model == nullptr) throw std::runtime_error("cannot load " + path.string());
    auto parameters = llama_context_default_params();
    engine.threads = nuvra::worker_thread_count(nuvra::logical_processor_count(), parameters.n_threads);
    parameters.n_ctx = 4096;
    parameters.n_threads = engine.threads;
    parameters.n_threads_batch = engine.threads;
    engine.context = llama_init_from_model(engine.model, parameters);
    if (engine.context == nullptr) throw std::runtime_error("cannot create a context");
    return engine;
  }
};

// Puts the context on the benchmark's thread count (its argument, 0 for the worker's own) and
// returns that count.
int use_threads(const benchmark::State& state, Engine& engine) {
  const int threads = state.range(0) != 0 ? static_cast<int>(state.range(0)) : engine.threads;
  llama_set_n_threads(engine.context, threads, threads);
  return threads;
}

void BM_PromptDecode(benchmark::State& state) {
  Engine& engine = Engine::get();
  const int threads = use_threads(state, engine);
  const auto prompt = nuvra::build_chat_prompt(cleanup_request(), false);
  nuvra::PrefixCacheState cache;
  double cold_ms = 0, hit_ms = 0;
  std::int32_t prompt_tokens = 0, hit_prefill_tokens = 0;
  for (auto _ : state) {
    nuvra::TokenBatch batch;
    cache.valid = false;
    const auto cold = nuvra::decode_prompt(engine.context, prompt, cache, batch);
    cache.valid = cold && cold->has_prefix;  // as at the end of a request
    const auto hit = nuvra::decode_prompt(engine.context, prompt, cache, batch);
    if (!cold || !hit || hit->prefix_cache != nuvra::PrefixCacheOutcome::Hit) {
      state.SkipWithError("the prompt was not decoded as expected");
      return;
    }
    cold_ms += cold->prefill_ms;
    hit_ms += hit->prefill_ms;
    prompt_tokens = cold->prompt_tokens;
    hit_prefill_tokens = hit->prefill_tokens;
    state.SetIterationTime(hit->prefill_ms / 1000.0);
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["cold_ms"] = cold_ms / iterations;
  state.counters["hit_ms"] = hit_ms / iterations;
  state.counters["hit_speedup"] = cold_ms / hit_ms;
  state.counters["prompt_tokens"] = prompt_tokens;
  state.counters["hit_prefill_tokens"] = hit_prefill_tokens;
  state.counters["threads"] = threads;
}

constexpr int generated_per_run = 64;

// The worker's generation after the clean-up prompt: tokens and milliseconds. After the first run the
// prompt's prefix is reused, as in the desktop program's steady state.
std::pair<int, double> worker_generation(Engine& engine, const nuvra::ChatPrompt& prompt,
                                         nuvra::PrefixCacheState& cache) {
  nuvra::TokenBatch batch;
  const auto decoded = nuvra::decode_prompt(engine.context, prompt, cache, batch);
  if (!decoded) throw std::runtime_error(decoded.error());
  const auto answer = nuvra::generate_greedy(engine.context, batch, decoded->prompt_tokens,
                                             generated_per_run - 1, Clock::now());
  cache.valid = decoded->has_prefix;
  if (!answer) throw std::runtime_error(answer.error());
  return {answer->generated_tokens, answer->generation_ms};
}

// The same with nothing but sampling and single-token decodes. The context already holds the prompt
// (the worker's run came first): only its last token is decoded again, for its logits.
std::pair<int, double> bare_generation(Engine& engine, std::vector<llama_token>& prompt_tokens) {
  const auto last = static_cast<llama_pos>(prompt_tokens.size() - 1);
  llama_memory_seq_rm(llama_get_memory(engine.context), 0, last, -1);
  if (llama_decode(engine.context, llama_batch_get_one(&prompt_tokens.back(), 1)) != 0) {
    throw std::runtime_error("bare prompt decode failed");
  }
  const std::unique_ptr<llama_sampler, decltype(&llama_sampler_free)> sampler(llama_sampler_init_greedy(),
                                                                              llama_sampler_free);
  const auto start = Clock::now();
  for (int i = 0; i < generated_per_run; ++i) {
    llama_token token = llama_sampler_sample(sampler.get(), engine.context, -1);
    if (llama_decode(engine.context, llama_batch_get_one(&token, 1)) != 0)
      throw std::runtime_error("bare decode failed");
  }
  return {generated_per_run, milliseconds_since(start)};
}

void BM_GenerationSpeed(benchmark::State& state) {
  Engine& engine = Engine::get();
  const int threads = use_threads(state, engine);
  const auto prompt = nuvra::build_chat_prompt(cleanup_request(), false);
  const llama_vocab* vocabulary = llama_model_get_vocab(engine.model);
  auto prompt_tokens = nuvra::tokenize_prompt_text(vocabulary, prompt.prefix, true).value();
  const auto rest_tokens = nuvra::tokenize_prompt_text(vocabulary, prompt.rest, false).value();
  prompt_tokens.insert(prompt_tokens.end(), rest_tokens.begin(), rest_tokens.end());

  nuvra::PrefixCacheState cache;
  int worker_tokens = 0, bare_tokens = 0;
  double worker_ms = 0, bare_ms = 0;
  bool worker_first = true;
  for (auto _ : state) {
    const auto run_worker = [&] {
      const auto [tokens, ms] = worker_generation(engine, prompt, cache);
      worker_tokens += tokens;
      worker_ms += ms;
      return ms;
    };
    const auto run_bare = [&] {
      const auto [tokens, ms] = bare_generation(engine, prompt_tokens);
      bare_tokens += tokens;
      bare_ms += ms;
    };
    // Alternating the order keeps a warm-up or a drift from favouring one side.
    double iteration_ms = 0;
    if (worker_first) {
      iteration_ms = run_worker();
      run_bare();
    } else {
      run_bare();
      iteration_ms = run_worker();
    }
    worker_first = !worker_first;
    state.SetIterationTime(iteration_ms / 1000.0);
  }
  const double worker_rate = worker_tokens / (worker_ms / 1000.0);
  const double bare_rate = bare_tokens / (bare_ms / 1000.0);
  state.counters["worker_tokens_per_second"] = worker_rate;
  state.counters["bare_tokens_per_second"] = bare_rate;
  state.counters["worker_vs_bare"] = worker_rate / bare_rate;
  state.counters["worker_tokens"] = worker_tokens;
  state.counters["threads"] = threads;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const auto arguments = nuvra::read_bench_arguments(argc, argv);
  if (!arguments) return 2;
  model_path_override = arguments->model_path;
  std::vector<int> thread_counts = arguments->thread_counts;
  if (thread_counts.empty()) thread_counts.push_back(0);
  for (const int threads : thread_counts) {
    benchmark::RegisterBenchmark("BM_PromptDecode", BM_PromptDecode)
        ->Arg(threads)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("BM_GenerationSpeed", BM_GenerationSpeed)
        ->Arg(threads)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(6);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
