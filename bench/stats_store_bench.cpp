// Opening and saving the statistics store as the program does after every dictation: the whole
// history sealed in one file. 20,000 sessions is years of daily use.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/store_bench_files.h"
#include "core/records/stats_store.h"
#include "core/storage/file_names.h"

namespace {

using nuvra::SessionRecord;
using nuvra::StatsStore;

constexpr std::size_t session_count = 20'000;

// Dictations of a few sentences, a tag on one in eight written in a few forms, a clip or transform
// every so often, and the draft logs a long-time user has.
const StatsStore& long_history() {
  static const StatsStore store = [] {
    StatsStore built;
    const std::string sentence = "Reunión con el equipo de diseño mañana a las diez, revisar el borrador. ";
    const char* apps[] = {"Outlook", "Slack", "Word", "Chrome", "Notepad"};
    const char* tags[] = {"Work", "work", "Ideas", "idea.", "Personal"};
    for (std::uint64_t i = 0; i < session_count; ++i) {
      SessionRecord session;
      session.ts_unix = 1'700'000'000 + i * 600;
      for (std::uint64_t s = 0; s < 1 + i % 4; ++s) session.text += sentence;
      session.words = static_cast<std::uint32_t>(12 * (1 + i % 4));
      session.chars = static_cast<std::uint32_t>(session.text.size());
      session.duration_ms = static_cast<std::uint32_t>(4'000 + i % 9'000);
      session.app = apps[i % 5];
      if (i % 8 == 0) session.tag = tags[(i / 8) % 5];
      if (i % 25 == 0) {
        session.clip = true;
        session.duration_ms = 0;
        session.transform = nuvra::TransformOutput{nuvra::TransformKind::Shorten, sentence};
      }
      built.sessions.push_back(std::move(session));
      if (i % 10 == 0) built.snippet_activity_log.push_back(1'700'000'000 + i * 600);
      if (i % 40 == 0) built.email_activity_log.push_back(1'700'000'000 + i * 600);
    }
    built.lifetime_snippets_expanded = built.snippet_activity_log.size();
    built.lifetime_emails_drafted = built.email_activity_log.size();
    return built;
  }();
  return store;
}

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
