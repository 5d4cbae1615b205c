// The edit gate judges every local clean-up before it is pasted, on the dictation path. Its cost on
// number-heavy text (invoices, tables read aloud), where every number is a protected token:
//   BM_EditGate/<numbers>      gate_model_edit of a text of that many numbers against its rewrite
//                              (capitalised and with a full stop, so every test runs and it accepts).
//   BM_EditGateInsideWords/<numbers>  the same with every number kept inside a longer word of the
//                              rewrite ("#100037#"), where each is looked up in the rewrite's index.
//   BM_SearchedTokens/<numbers> the protected-token test as a search of the whole rewrite per token,
//                              the way the gate once did it: for comparison.
// Counter: seconds_per_number, which stays flat while the cost grows in line with the text.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "core/local_model/edit_gate.h"

namespace {

struct NumberText {
  std::string raw;
  std::string edited;
};

NumberText number_text(int count, bool inside_words = false) {
  NumberText text;
  for (int i = 0; i < count; ++i) {
    const std::string number = std::to_string(100'000 + 37 * i);
    text.raw += (i ? " " : "") + number;
    text.edited += (i ? " " : "") + (inside_words ? "#" + number + "#" : number);
  }
  text.edited = "Numbers " + text.edited + ".";
  text.raw = "numbers " + text.raw;
  return text;
}

void report(benchmark::State& state, int numbers) {
  state.counters["seconds_per_number"] = benchmark::Counter(
      numbers, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_EditGate(benchmark::State& state) {
  const int numbers = static_cast<int>(state.range(0));
  const NumberText text = number_text(numbers);
  for (auto _ : state) {
    benchmark::DoNotOptimize(nuvra::gate_model_edit(text.raw, text.edited, nuvra::CleanupLevel::High));
  }
  report(state, numbers);
}
BENCHMARK(BM_EditGate)
    ->Arg(1'000)
    ->Arg(3'000)
    ->Arg(10'000)
    ->Arg(30'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);

void BM_EditGateInsideWords(benchmark::State& state) {
  const int numbers = static_cast<int>(state.range(0));
  const NumberText text = number_text(numbers, true);
  for (auto _ : state) {
    benchmark::DoNotOptimize(nuvra::gate_model_edit(text.raw, text.edited, nuvra::CleanupLevel::High));
  }
  report(state, numbers);
}
BENCHMARK(BM_EditGateInsideWords)
    ->Arg(1'000)
    ->Arg(3'000)
    ->Arg(10'000)
    ->Arg(30'000)
    ->Unit(benchmark::kMillisecond);

void BM_SearchedTokens(benchmark::State& state) {
  const int numbers = static_cast<int>(state.range(0));
  const NumberText text = number_text(numbers);
  for (auto _ : state) {
    std::size_t found = 0;
    for (const std::string& token : nuvra::protected_tokens(text.raw))
      found += std::string_view(text.edited).find(token) != std::string_view::npos;
    benchmark::DoNotOptimize(found);
  }
  report(state, numbers);
}
BENCHMARK(BM_SearchedTokens)->Arg(1'000)->Arg(3'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
