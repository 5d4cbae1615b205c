#pragma once

// What the store benchmarks share: a sealed store's file in a folder of its own, and a main that
// installs a data key, runs the benchmarks and removes the folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "core/crypto/data_key.h"

namespace nuvra::bench {

inline const std::filesystem::path& bench_folder() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "nuvra-bench-XXXXXX").native();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return std::filesystem::path(pattern);
  }();
  return folder;
}

inline std::filesystem::path bench_store_path(std::string_view file_name) {
  return bench_folder() / file_name;
}

inline int run_store_benchmarks(int argc, char** argv) {
  set_data_key(new_data_key());
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(bench_folder(), ignored);
  return 0;
}

}  // namespace nuvra::bench
