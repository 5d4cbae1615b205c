// The statistics and the history's filtered pages over a long history, without the command layer:
// what the hub's statistics page and a search of the history cost the statistics lock's holder.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <string>

#include "bench/stats_history.h"
#include "core/records/dictation_history.h"
#include "core/records/stats_summary.h"
#include "core/records/stats_summary_json.h"

namespace nuvra {
namespace {

// A day after the long history's last session.
constexpr std::int64_t bench_now = 1'700'000'000 + 20'000 * 600 + 86'400;

void BM_ComputeStatsSummary(benchmark::State& state) {
  const StatsStore& store = bench::long_history();
  for (auto _ : state) benchmark::DoNotOptimize(compute_stats_summary(store, -60, bench_now, {}));
}

void BM_SerializeStatsSummary(benchmark::State& state) {
  const StatsSummary summary = compute_stats_summary(bench::long_history(), -60, bench_now, {});
  for (auto _ : state) benchmark::DoNotOptimize(serialize_stats_summary(summary));
}

void BM_MonthlyStatsRows(benchmark::State& state) {
  const StatsStore& store = bench::long_history();
  for (auto _ : state) benchmark::DoNotOptimize(monthly_stats_rows(store, 2024, 2, -60, {}));
}

// A search folds every word of every listed text; a word that no entry holds scans the whole history.
void BM_HistorySearchPage(benchmark::State& state) {
  const StatsStore& store = bench::long_history();
  const std::optional<std::string> query = state.range(0) == 0 ? "Borradores" : "missing";
  for (auto _ : state) benchmark::DoNotOptimize(history_page(store, std::nullopt, query, 0, 12));
}

void BM_HistoryTagPage(benchmark::State& state) {
  const StatsStore& store = bench::long_history();
  const std::optional<std::string> tag = "WORK";
  for (auto _ : state) benchmark::DoNotOptimize(history_page(store, tag, std::nullopt, 0, 12));
}

BENCHMARK(BM_ComputeStatsSummary)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SerializeStatsSummary)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MonthlyStatsRows)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HistorySearchPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryTagPage)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nuvra

BENCHMARK_MAIN();
