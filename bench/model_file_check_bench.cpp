// How long the pin check of a model file takes: the launch check of the clean-up model and every
// speech-model load read the whole file once (a model is several hundred megabytes).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "core/crypto/sha256_digest.h"

namespace nuvra {
namespace {

std::filesystem::path model_like_file(std::int64_t megabytes) {
  std::string pattern = (std::filesystem::temp_directory_path() / "nuvra-bench-XXXXXX").native();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  const auto path = std::filesystem::path(pattern) / "model.bin";
  std::vector<char> piece(1 << 20);
  for (std::size_t i = 0; i < piece.size(); ++i) piece[i] = static_cast<char>(i * 2654435761u >> 24);
  std::ofstream out(path, std::ios::binary);
  for (std::int64_t i = 0; i < megabytes; ++i)
    out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
  return path;
}

void BM_FileMatchesSha256(benchmark::State& state) {
  const auto path = model_like_file(state.range(0));
  for (auto _ : state) {
    const auto matches = file_matches_sha256(path, "not a pin");
    if (!matches) state.SkipWithError("the file could not be read");
    benchmark::DoNotOptimize(matches);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0) * (1 << 20));
  std::error_code ignored;
  std::filesystem::remove_all(path.parent_path(), ignored);
}
BENCHMARK(BM_FileMatchesSha256)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nuvra

BENCHMARK_MAIN();
