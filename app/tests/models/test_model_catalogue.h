#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/crypto/sha256_digest.h"
#include "core/local_model/model_catalogue.h"

namespace nuvra::test {

inline std::string sha256_hex(std::string_view bytes) {
  Sha256Digest digest;
  digest.update(bytes);
  return digest.finish_hex();
}

// Three small model files, different from one another.
struct TestModelFiles {
  std::array<std::string, 3> contents;

  static TestModelFiles make(std::size_t size) {
    TestModelFiles files;
    for (std::size_t row = 0; row < 3; ++row) {
      files.contents[row].resize(size + row);
      for (std::size_t i = 0; i < files.contents[row].size(); ++i) {
        files.contents[row][i] = static_cast<char>((i * (row + 7)) % 253);
      }
    }
    return files;
  }
  const std::string& of(ModelKind kind) const { return contents[static_cast<std::size_t>(kind)]; }
  // Their sizes, as a catalogue that knows them exactly gives them.
  std::array<std::uint64_t, 3> sizes() const {
    return {contents[0].size(), contents[1].size(), contents[2].size()};
  }
};

// The catalogue's shape with the files served under "{base_url}/m/{file name}" and pinned to their
// contents: the base model is never shipped, the other two may be, as in the real catalogue.
inline ModelCatalogue test_model_catalogue(const std::string& base_url, const TestModelFiles& files,
                                           std::array<std::uint64_t, 3> sizes = {1'000, 2'000, 3'000}) {
  const auto row = [&](ModelKind kind, const std::string& name, bool shipped) {
    const auto index = static_cast<std::size_t>(kind);
    return ModelCatalogueEntry{.download_url = base_url + "/m/" + name,
                               .file_name = name,
                               .sha256 = sha256_hex(files.contents[index]),
                               .size_bytes = sizes[index],
                               .file_bytes = files.contents[index].size(),
                               .kind = kind,
                               .shipped = shipped};
  };
  return {row(ModelKind::AsrBase, "base.bin", false), row(ModelKind::AsrSmall, "small.bin", true),
          row(ModelKind::CleanupHalf, "cleanup.gguf", true)};
}

}  // namespace nuvra::test
