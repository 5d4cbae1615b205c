#pragma once

#include <cstdio>
#include <cstdlib>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nuvra {

// The engine benchmarks' own flags, left over once Google Benchmark has taken its --benchmark_* ones:
//   --model=PATH          a model file instead of the generated one
//   --threads=N[,N...]    the thread counts to run at, 1 to 1024 each
struct BenchArguments {
  std::string model_path;
  std::vector<int> thread_counts;
};

[[nodiscard]] inline std::expected<BenchArguments, std::string> parse_bench_arguments(int argc, char** argv) {
  BenchArguments arguments;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument.starts_with("--model=") && argument.size() > 8) {
      arguments.model_path = argument.substr(8);
      continue;
    }
    if (!argument.starts_with("--threads="))
      return std::unexpected("unknown argument " + std::string(argument));
    arguments.thread_counts.clear();
    std::string_view list = argument.substr(10);
    do {
      const auto comma = list.find(',');
      const std::string entry(list.substr(0, comma));
      list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
      char* end = nullptr;
      const long count = std::strtol(entry.c_str(), &end, 10);
      if (entry.empty() || *end != '\0' || count < 1 || count > 1024) {
        return std::unexpected("bad thread count in " + std::string(argument));
      }
      arguments.thread_counts.push_back(static_cast<int>(count));
    } while (!list.empty());
  }
  return arguments;
}

// The arguments, or none once what was wrong and the usage line are printed.
inline std::optional<BenchArguments> read_bench_arguments(int argc, char** argv) {
  auto arguments = parse_bench_arguments(argc, argv);
  if (arguments) return std::move(*arguments);
  std::fprintf(stderr, "%s\nusage: %s [--benchmark_...] [--model=PATH] [--threads=N[,N...]]\n",
               arguments.error().c_str(), argv[0]);
  return std::nullopt;
}

}  // namespace nuvra
