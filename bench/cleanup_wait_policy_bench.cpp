// A one-sentence clean-up through the real worker program, as the desktop program asks for it (the
// clean-up prompt, its prefix cached by the previous request), on a model of real shape (the
// half-billion llama shape, random weights), its answer cut at 20 tokens: a sentence's worth, which
// random weights would not end by themselves. What is compared is how the worker's compute threads
// wait for each other, set in its environment at its start:
//   default   OpenMP's own wait policy (threads spin for a while before they sleep)
//   passive   OMP_WAIT_POLICY=PASSIVE (threads sleep at once)
//   spin10k   GOMP_SPINCOUNT=10000 (a short spin, then sleep)
// BM_CleanUp runs one worker of each kind side by side and, in each iteration, one request to each,
// in turns, so that a change of the machine's load hits all alike. Counters, per kind: <kind>_ms,
// the request's round trip; <kind>_prefill_ms and <kind>_generation_ms from the worker's own timing
// line. The measured time is the default's.
//
//   nuvra-cleanup-wait-policy-bench [--benchmark_...] [--model=PATH] [--load=quiet|busy]
// --load=busy starts one spinning process per processor the benchmark may run on once the workers
// have loaded their model, so that every processor is busy with another program while the requests
// are measured, and ends them after. The model (1.26 GB, the
// one nuvra-llm-worker-bench uses) is generated into the temporary folder on the first run and kept.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/local_worker/worker_connection.h"
#include "bench/busy_processors.h"
#include "bench/cleanup_worker_support.h"
#include "core/local_model/cleanup_prompt.h"
#include "core/local_model/worker_protocol.h"
#include "platform/linux/posix_process_launcher.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
  std::filesystem::path model;
  bool busy = false;
};
Options options;

std::filesystem::path bench_folder() { return std::filesystem::temp_directory_path() / "nuvra-bench"; }

// The program's request line with a lower token limit, and the answer line read back.
std::string exchange(nuvra::WorkerConnection& worker, const std::vector<nuvra::ChatMessage>& messages) {
  const std::string line = nuvra::bench::with_cleanup_answer_limit(nuvra::worker_request_line(messages, "cleanup"));
  for (std::string_view rest = line; !rest.empty();) {
    const auto written = worker.process->write_input(rest, 60'000);
    if (!written) throw std::runtime_error("writing to the worker failed");
    rest.remove_prefix(*written);
  }
  std::string answer;
  char buffer[8192];
  while (answer.find('\n') == std::string::npos) {
    const auto read = worker.process->read_output(buffer, 600'000);
    if (!read || *read == 0) throw std::runtime_error("the worker gave no answer");
    answer.append(buffer, *read);
  }
  if (answer.find("\"error\"") != std::string::npos) throw std::runtime_error(answer);
  return answer;
}

struct Policy {
  const char* name;
  const char* variable;  // set for the worker, or null for OpenMP's defaults
  const char* value;
};
constexpr Policy policies[] = {
    {"default", nullptr, nullptr},
    {"passive", "OMP_WAIT_POLICY", "PASSIVE"},
    {"spin10k", "GOMP_SPINCOUNT", "10000"},
};

// The worker inherits this process's environment: it is set just for the start.
nuvra::WorkerConnection start_worker(const Policy& policy, const std::filesystem::path& data_folder) {
  for (const char* variable : {"OMP_WAIT_POLICY", "GOMP_SPINCOUNT"}) unsetenv(variable);
  if (policy.variable != nullptr) setenv(policy.variable, policy.value, 1);
  static nuvra::PosixProcessLauncher launcher;
  auto worker = nuvra::start_local_worker(
      launcher, {{std::filesystem::path(NUVRA_LLM_WORKER).parent_path()}, options.model, data_folder});
  for (const char* variable : {"OMP_WAIT_POLICY", "GOMP_SPINCOUNT"}) unsetenv(variable);
  if (!worker) throw std::runtime_error("the worker did not start");
  return std::move(*worker);
}

// A number from the last "[llm-timing ...]" line of the worker's log: "prefill_ms=180" and the like.
double last_timing(const std::filesystem::path& log, const std::string& key) {
  std::ifstream in(log);
  std::string line, last;
  while (std::getline(in, line))
    if (line.starts_with("[llm-timing")) last = line;
  const auto at = last.find(" " + key + "=");
  return at == std::string::npos ? 0.0 : std::atof(last.c_str() + at + key.size() + 2);
}

struct Worker {
  const Policy* policy;
  std::filesystem::path log;
  nuvra::WorkerConnection connection;
  double total_ms = 0, prefill_ms = 0, generation_ms = 0;
};

void BM_CleanUp(benchmark::State& state) {
  const auto messages = nuvra::build_cleanup_messages(
      "so um i was thinking we could move the review to thursday if thats ok with everyone",
      nuvra::CleanupRequest{"writer", std::nullopt, false, nuvra::CleanupLevel::Light});
  std::vector<Worker> workers;
  for (const Policy& policy : policies) {
    const std::filesystem::path data_folder = bench_folder() / (std::string("wait-") + policy.name);
    std::filesystem::remove_all(data_folder);
    std::filesystem::create_directories(data_folder);
    workers.push_back({&policy, data_folder / "llm-worker.log", start_worker(policy, data_folder)});
  }
  const auto request = [&](Worker& worker) {
    const auto start = Clock::now();
    exchange(worker.connection, messages);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  };
  // The model's load and the prompt's prefix, what the start-up warm-up pays, then one as a dictation.
  for (Worker& worker : workers) request(worker);
  for (Worker& worker : workers) request(worker);
  // The machine gets busy only now: the model's load is not what is measured.
  std::optional<nuvra::bench::BusyProcessors> busy;
  if (options.busy) {
    busy.emplace();
    std::fprintf(stderr, "busy: %zu spinning processes\n", busy->count());
  }

  std::size_t first = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < workers.size(); ++i) {
      Worker& worker = workers[(first + i) % workers.size()];
      const double ms = request(worker);
      worker.total_ms += ms;
      worker.prefill_ms += last_timing(worker.log, "prefill_ms");
      worker.generation_ms += last_timing(worker.log, "generation_ms");
      if (worker.policy == &policies[0]) state.SetIterationTime(ms / 1000.0);
    }
    first = (first + 1) % workers.size();
  }
  const auto iterations = static_cast<double>(state.iterations());
  for (Worker& worker : workers) {
    const std::string name = worker.policy->name;
    state.counters[name + "_ms"] = worker.total_ms / iterations;
    state.counters[name + "_prefill_ms"] = worker.prefill_ms / iterations;
    state.counters[name + "_generation_ms"] = worker.generation_ms / iterations;
    worker.connection.process->terminate();
  }
  busy.reset();
  state.counters["prefill_tokens"] = last_timing(workers[0].log, "prefill_tokens");
  state.counters["generated_tokens"] = last_timing(workers[0].log, "generated_tokens");
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument.starts_with("--model=")) {
      options.model = argument.substr(8);
    } else if (argument == "--load=busy" || argument == "--load=quiet") {
      options.busy = argument == "--load=busy";
    } else {
      std::fprintf(stderr,
                   "unknown argument %s\nusage: %s [--benchmark_...] [--model=PATH] [--load=quiet|busy]\n",
                   argument.c_str(), argv[0]);
      return 2;
    }
  }
  if (options.model.empty()) options.model = nuvra::bench::half_billion_llama_model();
  benchmark::RegisterBenchmark("BM_CleanUp", BM_CleanUp)
      ->UseManualTime()
      ->Iterations(options.busy ? 3 : 6)  // the busy run keeps every processor: briefly
      ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
