// Saving and opening a 5 MB JSON store, sealed as the program stores it and as plain JSON written the
// same atomic way: the difference is what the envelope costs on top of the JSON work and the write.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/store_bench_files.h"
#include "core/json/json_fields.h"
#include "core/json/json_writer.h"
#include "core/storage/atomic_file_write.h"
#include "core/storage/file_names.h"
#include "core/stores/json_store.h"

namespace {

using nuvra::JsonError;
using nuvra::JsonNode;
using nuvra::JsonRecordReader;

struct BenchNote {
  std::uint64_t id = 0;
  std::string title;
  std::string text;
  std::string tag;
  std::uint64_t created_ts = 0;
  std::uint64_t updated_ts = 0;
};

struct BenchNoteStore {
  std::vector<BenchNote> notes;
};

BenchNoteStore empty_store() { return {}; }

[[nodiscard]] std::expected<std::string, JsonError> serialize_store(const BenchNoteStore& store) {
  nlohmann::ordered_json notes = nlohmann::ordered_json::array();
  for (const BenchNote& note : store.notes) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = note.id;
    json["title"] = note.title;
    json["text"] = note.text;
    json["tag"] = note.tag;
    json["created_ts"] = note.created_ts;
    json["updated_ts"] = note.updated_ts;
    notes.push_back(std::move(json));
  }
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json["notes"] = std::move(notes);
  return nuvra::write_json_pretty(json);
}

[[nodiscard]] std::expected<BenchNote, JsonError> read_note(const JsonNode& node) {
  JsonRecordReader fields(node);
  BenchNote note;
  note.id = fields.required("id", nuvra::read_u64);
  note.title = fields.required("title", nuvra::read_string);
  note.text = fields.required("text", nuvra::read_string);
  note.tag = fields.required("tag", nuvra::read_string);
  note.created_ts = fields.required("created_ts", nuvra::read_u64);
  note.updated_ts = fields.required("updated_ts", nuvra::read_u64);
  return fields.finish(std::move(note));
}

[[nodiscard]] std::expected<BenchNoteStore, JsonError> read_store(const JsonNode& node) {
  JsonRecordReader fields(node);
  BenchNoteStore store;
  store.notes = fields.required("notes", nuvra::read_array_of(read_note));
  return fields.finish(std::move(store));
}

[[nodiscard]] std::expected<BenchNoteStore, JsonError> deserialize_store(std::string_view text) {
  return nuvra::read_json_text(text, read_store);
}

constexpr nuvra::JsonStore<BenchNoteStore> bench_store{"notes", nuvra::notes_file_name, empty_store,
                                                       serialize_store, deserialize_store};

// About 5 MB of pretty-printed JSON: notes with a few hundred bytes of mixed text each.
const BenchNoteStore& five_megabyte_store() {
  static const BenchNoteStore store = [] {
    BenchNoteStore built;
    const std::string words = "Reunión con el equipo de diseño — revisar el borrador y enviar notas. ";
    for (std::uint64_t id = 0; built.notes.size() < 9'500; ++id) {
      BenchNote note;
      note.id = id;
      note.title = "Note " + std::to_string(id);
      for (std::uint64_t i = 0; i < 4 + id % 3; ++i) note.text += words;
      note.tag = id % 5 == 0 ? "work" : "";
      note.created_ts = 1'760'000'000 + id;
      note.updated_ts = note.created_ts + 60;
      built.notes.push_back(std::move(note));
    }
    return built;
  }();
  return store;
}

std::filesystem::path bench_path() { return nuvra::bench::bench_store_path(nuvra::notes_file_name); }

void report_size(benchmark::State& state) {
  const auto bytes = static_cast<std::int64_t>(serialize_store(five_megabyte_store())->size());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes);
  state.counters["json_bytes"] = static_cast<double>(bytes);
}

void BM_SaveSealed(benchmark::State& state) {
  for (auto _ : state) {
    if (!nuvra::save_json_store(bench_store, five_megabyte_store(), bench_path()))
      state.SkipWithError("save failed");
  }
  report_size(state);
}

void BM_SavePlain(benchmark::State& state) {
  for (auto _ : state) {
    const auto text = serialize_store(five_megabyte_store());
    if (!nuvra::write_file_atomic(bench_path(), nuvra::as_byte_view(*text)))
      state.SkipWithError("write failed");
  }
  report_size(state);
}

void BM_OpenSealed(benchmark::State& state) {
  (void)nuvra::save_json_store(bench_store, five_megabyte_store(), bench_path());
  for (auto _ : state) {
    BenchNoteStore opened = nuvra::open_json_store(bench_store, bench_path());
    if (opened.notes.size() != five_megabyte_store().notes.size()) state.SkipWithError("open failed");
  }
  report_size(state);
}

void BM_OpenPlain(benchmark::State& state) {
  const auto text = serialize_store(five_megabyte_store());
  (void)nuvra::write_file_atomic(bench_path(), nuvra::as_byte_view(*text));
  for (auto _ : state) {
    const auto bytes = nuvra::system_file_operations().read_file(bench_path());
    const auto opened = deserialize_store(nuvra::as_text_view(*bytes));
    if (!opened || opened->notes.size() != five_megabyte_store().notes.size())
      state.SkipWithError("open failed");
  }
  report_size(state);
}

BENCHMARK(BM_SaveSealed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SavePlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSealed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPlain)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return nuvra::bench::run_store_benchmarks(argc, argv); }
