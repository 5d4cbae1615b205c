// Filling a DOCX template runs on the blocking pool while the user waits for the generated file (and
// once per row in a bulk generation). The figure that matters: a 2 MB package (1.5 MB of image, the
// rest text) with 200 placeholders, a third of them split over two differently formatted runs, filled
// from 200 values. Its scan at import is measured beside it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>

#include "core/templates/docx_template_fill.h"
#include "core/templates/docx_template_scan.h"
#include "core/templates/zip_archive.h"

namespace {

// Builds one synthetic DOCX package in memory and times two operations on it: filling its
// placeholders and scanning for their names. Generated XML parts and a block of random bytes go
// through the zip writer once, and both benchmarks then read the same constant workload. Any
// failure aborts the process, so an error path is never timed as a fast result.
constexpr int placeholder_count = 200;

// The text and the image bytes draw on one generator with a fixed seed, so the package repeats
// from run to run only while the order of calls stays the same.
class Filler {
 public:
  std::string words(int count) {
    static constexpr const char* syllables[] = {"ka",  "lo",  "mi",  "ne",  "ru",  "sa",  "to",
                                                "vi",  "de",  "ba",  "ro",  "qui", "len", "mar",
                                                "tis", "pon", "gra", "fel", "dor"};
    std::string text;
    for (int word = 0; word < count; ++word) {
      if (word > 0) text += ' ';
      // The length is drawn once, in the loop's initialiser, giving one to three syllables per
      // word.
      for (int syllable = 0, length = 1 + static_cast<int>(random_() % 3); syllable < length; ++syllable) {
        text += syllables[random_() % std::size(syllables)];
      }
    }
    return text;
  }
  // Random bytes barely compress, so the image keeps its size inside the package.
  std::string noise(std::size_t size) {
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random_());
    return bytes;
  }

 private:
  std::mt19937 random_{20260321};
};

// The text goes in unescaped, so callers must not pass & or <. The preserve attribute keeps spaces
// at the edges of a run.
std::string run(std::string_view text, bool bold = false) {
  return std::string("<w:r><w:rPr>") + (bold ? "<w:b/>" : "") +
         "<w:rFonts w:ascii=\"Calibri\"/><w:sz w:val=\"22\"/></w:rPr><w:t xml:space=\"preserve\">" +
         std::string(text) + "</w:t></w:r>";
}

// `paragraphs` paragraphs of filler, with placeholders first, last..., numbered from `first`: every
// third one split over a bold and a plain run.
std::string part_xml(Filler& filler, std::string_view root, int paragraphs, int first, int placeholders) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<w:" + std::string(root) +
      " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>";
  // Spreads the placeholders evenly: 3600 paragraphs with 180 placeholders gives one every 20.
  // There must be at least as many paragraphs as placeholders, or the step is 0 and the modulo
  // below divides by zero.
  const int every = placeholders > 0 ? paragraphs / placeholders : paragraphs + 1;
  for (int index = 0, placed = 0; index < paragraphs; ++index) {
    xml += "<w:p><w:pPr><w:spacing w:after=\"120\"/></w:pPr>" + run(filler.words(40));
    if (placed < placeholders && index % every == 0) {
      const std::string name = "field " + std::to_string(first + placed);
      // For "field 10" the bold run ends in "{{fie" and the plain one starts with "ld 10}}", so
      // neither run holds the whole name.
      if (placed % 3 == 0) {
        xml += run("see {{" + name.substr(0, 3), true) + run(name.substr(3) + "}} here");
      } else {
        xml += run("see {{ " + name + " }} here");
      }
      ++placed;
    }
    xml += run(filler.words(30)) + "</w:p>";
  }
  return xml + "</w:body></w:" + std::string(root) + ">";
}

struct Workload {
  nuvra::Bytes package;
  nuvra::TemplateValues values;
};

// Built on the first call, before the timed loop starts, then shared by reference.
const Workload& workload() {
  static const Workload load = [] {
    Filler filler;
    auto writer = nuvra::ZipWriter::create().value();
    const auto add = [&](std::string_view name, std::string content) {
      if (!writer.add_entry(name, std::move(content))) std::abort();
    };
    add("[Content_Types].xml", "<?xml version=\"1.0\"?><Types/>");
    add("_rels/.rels", "<?xml version=\"1.0\"?><Relationships/>");
    // The three parts number their fields 0-9, 10-189 and 190-199; together they must match
    // placeholder_count.
    add("word/header1.xml", part_xml(filler, "hdr", 20, 0, 10));
    add("word/document.xml", part_xml(filler, "document", 3600, 10, 180));
    add("word/footer1.xml", part_xml(filler, "ftr", 20, 190, 10));
    add("word/styles.xml", "<w:styles>" + filler.words(4000) + "</w:styles>");
    add("word/media/image1.png", filler.noise(1'500'000));
    Workload built{writer.finish().value(), {}};
    for (int index = 0; index < placeholder_count; ++index) {
      // The ampersand makes every value need XML escaping.
      built.values["field " + std::to_string(index)] = "value & " + std::to_string(index);
    }
    return built;
  }();
  return load;
}

void BM_FillDocxTemplate(benchmark::State& state) {
  const Workload& load = workload();
  for (auto _ : state) {
    auto filled = nuvra::fill_docx_template(load.package, false, load.values);
    if (!filled) std::abort();
    benchmark::DoNotOptimize(filled);
  }
  state.counters["package_bytes"] = static_cast<double>(load.package.size());
  // Throughput counts bytes of the zipped package, not of the unpacked XML.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(load.package.size()));
}
BENCHMARK(BM_FillDocxTemplate)->Unit(benchmark::kMillisecond);

void BM_ScanDocxTemplate(benchmark::State& state) {
  const Workload& load = workload();
  for (auto _ : state) {
    auto names = nuvra::template_from_text(load.package, false);
    // Missing the split placeholders would leave 132 names and abort here.
    if (!names || names->size() != placeholder_count) std::abort();
    benchmark::DoNotOptimize(names);
  }
}
BENCHMARK(BM_ScanDocxTemplate)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
