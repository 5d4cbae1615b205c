// Opening and saving the statistics store as the program does after every dictation: the whole
// history sealed in one file.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/stats_history.h"
#include "bench/store_bench_files.h"
#include "core/records/stats_store.h"
#include "core/storage/file_names.h"

namespace {

using nuvra::StatsStore;
using nuvra::bench::long_history;

constexpr std::size_t session_count = nuvra::bench::long_history_sessions;

std::filesystem::path bench_path() { return nuvra::bench::bench_store_path(nuvra::stats_file_name); }

void report_size(benchmark::State& state) {
  const auto bytes = static_cast<std::int64_t>(nuvra::serialize_stats_store(long_history())->size());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes);
  state.counters["json_bytes"] = static_cast<double>(bytes);
}

void BM_SaveStatsStoreSealed(benchmark::State& state) {
  for (auto _ : state) {
    if (!nuvra::save_stats_store(long_history(), bench_path())) state.SkipWithError("save failed");
  }
  report_size(state);
}

void BM_OpenStatsStoreSealed(benchmark::State& state) {
  (void)nuvra::save_stats_store(long_history(), bench_path());
  for (auto _ : state) {
    const StatsStore opened = nuvra::open_stats_store(bench_path());
    if (opened.sessions.size() != session_count) state.SkipWithError("open failed");
  }
  report_size(state);
}

// The JSON work alone, without the envelope and the file.
void BM_WriteStatsJson(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(nuvra::serialize_stats_store(long_history()));
  report_size(state);
}

void BM_ReadStatsJson(benchmark::State& state) {
  const std::string text = *nuvra::serialize_stats_store(long_history());
  for (auto _ : state) benchmark::DoNotOptimize(nuvra::deserialize_stats_store(text));
  report_size(state);
}

BENCHMARK(BM_SaveStatsStoreSealed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenStatsStoreSealed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteStatsJson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadStatsJson)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return nuvra::bench::run_store_benchmarks(argc, argv); }
