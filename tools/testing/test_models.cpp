#include "tools/testing/test_models.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <filesystem>

#include "tools/llama_test_model.h"

namespace nuvra {

std::string forced_model(const std::vector<std::string>& pieces) {
  std::string name = "forced";
  for (const auto& piece : pieces) {
    for (const unsigned char c : piece) {
      if (std::isalnum(c)) {
        name += static_cast<char>(c);
      } else {
        // Every other byte by its value, so that "." and "," name different files.
        constexpr char hex[] = "0123456789abcdef";
        name += {'_', hex[c >> 4], hex[c & 15]};
      }
    }
    name += '-';
  }
  const auto path = std::filesystem::path(testing::TempDir()) / "nuvra-test-models" / (name + ".gguf");
  if (!std::filesystem::exists(path)) {
    std::filesystem::create_directories(path.parent_path());
    LlamaTestModelOptions options;
    options.forced_pieces = pieces;
    // Test cases run as parallel processes that may want the same model: each writes its own copy
    // and renames it into place, so no one reads a file that is still being written.
    auto own_copy = path;
    own_copy += ".part-" + std::to_string(::getpid());
    const auto written = write_llama_test_model(own_copy, options);
    if (!written) {
      ADD_FAILURE() << written.error();
    } else {
      std::filesystem::rename(own_copy, path);
    }
  }
  return path.string();
}

}  // namespace nuvra
