// One finished dictation recorded into a long statistics history, as the dictation pipeline records
// it: the handle's lock, the new session and the save of the whole history, sealed with the data key,
// into a data folder of its own.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/records/session_records.h"
#include "bench/stats_history.h"
#include "bench/store_bench_files.h"
#include "core/records/stats_store.h"
#include "platform/linux/system_clock.h"

namespace {

using nuvra::StatsStore;
using nuvra::StoreHandle;

std::filesystem::path bench_data_folder() { return nuvra::bench::bench_folder(); }

StoreHandle<StatsStore>& filled_handle() {
  static StoreHandle<StatsStore> handle(nuvra::stats_store, bench_data_folder);
  if (!handle.is_initialized()) handle.fill(nuvra::bench::long_history());
  return handle;
}

// The history stays at its length: each recorded session is taken out again, off the clock.
void record_into_long_history(benchmark::State& state, std::optional<std::string> tag) {
  StoreHandle<StatsStore>& stats = filled_handle();
  const nuvra::SystemClock clock;
  const std::string text = "Reunión con el equipo de diseño mañana a las diez, revisar el borrador.";
  for (auto _ : state) {
    nuvra::record_dictation_session(stats, clock, text, 4.2f, "Outlook", tag, std::nullopt);
    state.PauseTiming();
    {
      auto access = stats.access();
      if (!access || access->record().sessions.size() != nuvra::bench::long_history_sessions + 1) {
        state.SkipWithError("the dictation was not recorded");
        break;
      }
      access->record().sessions.pop_back();
    }
    state.ResumeTiming();
  }
  if (!std::filesystem::exists(bench_data_folder() / nuvra::stats_file_name)) {
    state.SkipWithError("nothing was saved");
  }
}

void BM_RecordDictationSession(benchmark::State& state) { record_into_long_history(state, std::nullopt); }

// With a tag, whose spelling is looked up among the history's tags.
void BM_RecordTaggedDictationSession(benchmark::State& state) { record_into_long_history(state, "works"); }

BENCHMARK(BM_RecordDictationSession)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RecordTaggedDictationSession)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return nuvra::bench::run_store_benchmarks(argc, argv); }
