// Seal + open throughput of the encrypted envelope for a small store, a large store and a recording.
#include <benchmark/benchmark.h>

#include "core/crypto/envelope.h"

namespace {

void BM_SealAndOpen(benchmark::State& state) {
  const nuvra::DataKey key = nuvra::new_data_key();
  const nuvra::Bytes plaintext(static_cast<std::size_t>(state.range(0)), 0x5a);
  for (auto _ : state) {
    auto sealed = nuvra::seal_envelope(key, "recording/bench", plaintext);
    auto opened = nuvra::open_envelope(key, "recording/bench", sealed.value());
    benchmark::DoNotOptimize(opened);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_SealAndOpen)->Arg(1 << 10)->Arg(100 << 10)->Arg(10 << 20);

}  // namespace

BENCHMARK_MAIN();
