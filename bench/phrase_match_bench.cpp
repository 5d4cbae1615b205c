// Dictionary corrections and snippet expansions run on every finished dictation, before anything is
// pasted. The figure that matters: a 300-word dictation through a 500-entry dictionary and then 200
// snippets, patterns built afresh each time as the program does.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/records/dictionary_store.h"
#include "core/records/snippet_store.h"

namespace {

using nuvra::DictionaryEntry;
using nuvra::DictionaryStore;
using nuvra::SnippetEntry;
using nuvra::SnippetStore;

// Made-up words of two or three syllables (27,900 of them), the same every run.
class WordSource {
 public:
  std::string word() {
    static constexpr const char* syllables[] = {
        "ka",  "lo",  "mi",  "ne",  "ru", "sa", "to", "vi",  "de",  "ba", "ro",  "qui", "len", "mar", "tis",
        "pon", "gra", "fel", "dor", "su", "pe", "ga", "bri", "cho", "fa", "jun", "tre", "wo",  "ly",  "zen"};
    const int count = 2 + static_cast<int>(random_() % 2);
    std::string text;
    for (int i = 0; i < count; ++i) text += syllables[random_() % std::size(syllables)];
    return text;
  }
  std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(random_() % n); }

 private:
  std::mt19937 random_{20260317};
};

std::string phrase(WordSource& words, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += (i ? " " : "") + words.word();
  return text;
}

struct Workload {
  DictionaryStore dictionary;
  SnippetStore snippets;
  std::string dictation;
};

// 500 entries with one or two mishears of one to three words, 200 snippets with triggers of one to
// three words, and a 300-word dictation with punctuation and capitals in which 12 mishears and 3
// triggers occur. With `shared_first_word`, every mishear and trigger begins with "the", as does every
// fourth word of the dictation: the first word alone then tells no phrase apart.
Workload make_workload(bool shared_first_word) {
  WordSource words;
  Workload load;
  std::vector<std::string> mishears;
  std::vector<std::string> triggers;
  const auto spoken = [&](int length) {
    return shared_first_word ? "the " + phrase(words, length) : phrase(words, length);
  };
  for (int i = 0; i < 500; ++i) {
    DictionaryEntry entry{phrase(words, 1), {}, nuvra::DictionarySource::Manual};
    const int mishear_count = 1 + static_cast<int>(words.below(2));
    for (int k = 0; k < mishear_count; ++k) {
      entry.mishears.push_back(spoken(1 + static_cast<int>(words.below(3))));
      mishears.push_back(entry.mishears.back());
    }
    load.dictionary.entries.push_back(std::move(entry));
  }
  for (int i = 0; i < 200; ++i) {
    load.snippets.entries.push_back(
        {spoken(1 + static_cast<int>(words.below(3))), "Expansion " + phrase(words, 8)});
    triggers.push_back(load.snippets.entries.back().trigger);
  }

  std::vector<std::string> dictation;
  while (dictation.size() < 300) {
    const std::uint32_t roll = words.below(100);
    std::string piece;
    if (roll < 4) {
      piece = mishears[words.below(static_cast<std::uint32_t>(mishears.size()))];
    } else if (roll < 5) {
      piece = triggers[words.below(static_cast<std::uint32_t>(triggers.size()))];
    } else if (shared_first_word && dictation.size() % 4 == 0) {
      piece = "the " + words.word();
    } else {
      piece = words.word();
      if (roll < 15) piece[0] = static_cast<char>(piece[0] - 'a' + 'A');
      if (roll > 90) piece += roll % 2 ? "," : ".";
    }
    for (std::size_t start = 0; start <= piece.size();) {
      const std::size_t blank = std::min(piece.find(' ', start), piece.size());
      dictation.push_back(piece.substr(start, blank - start));
      start = blank + 1;
    }
  }
  dictation.resize(300);
  for (const std::string& word : dictation) load.dictation += (load.dictation.empty() ? "" : " ") + word;
  return load;
}

void run_pipeline(benchmark::State& state, bool shared_first_word) {
  const Workload load = make_workload(shared_first_word);
  std::size_t changed = 0;
  for (auto _ : state) {
    const std::string corrected = nuvra::apply_dictionary_corrections(load.dictionary, load.dictation);
    const std::string expanded = nuvra::expand_snippets(load.snippets, corrected);
    changed += expanded != load.dictation;
    benchmark::DoNotOptimize(expanded);
  }
  state.counters["changed"] = static_cast<double>(changed) / static_cast<double>(state.iterations());
  state.counters["words"] = 300;
}

void BM_Dictionary500ThenSnippets200On300Words(benchmark::State& state) { run_pipeline(state, false); }
BENCHMARK(BM_Dictionary500ThenSnippets200On300Words)->Unit(benchmark::kMicrosecond);

// A hard case for the word-by-word comparison: every phrase shares the text's most frequent word.
void BM_SharedFirstWordWorstCase(benchmark::State& state) { run_pipeline(state, true); }
BENCHMARK(BM_SharedFirstWordWorstCase)->Unit(benchmark::kMicrosecond);

void BM_Dictionary500Only(benchmark::State& state) {
  const Workload load = make_workload(false);
  for (auto _ : state) {
    benchmark::DoNotOptimize(nuvra::apply_dictionary_corrections(load.dictionary, load.dictation));
  }
}
BENCHMARK(BM_Dictionary500Only)->Unit(benchmark::kMicrosecond);

void BM_Snippets200Only(benchmark::State& state) {
  const Workload load = make_workload(false);
  for (auto _ : state) benchmark::DoNotOptimize(nuvra::expand_snippets(load.snippets, load.dictation));
}
BENCHMARK(BM_Snippets200Only)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
