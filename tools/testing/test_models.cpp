#include "test_models.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

#include "llama_test_model.h"

namespace nuvra {

std::string forced_model(const std::vector<std::string>& pieces) {
  std::string name = "forced";
  for (const auto& piece : pieces) {
    for (const unsigned char c : piece) name += std::isalnum(c) ? static_cast<char>(c) : '_';
    name += '-';
  }
  const auto path = std::filesystem::path(testing::TempDir()) / "nuvra-worker-models" / (name + ".gguf");
  if (!std::filesystem::exists(path)) {
    std::filesystem::create_directories(path.parent_path());
    LlamaTestModelOptions options;
    options.forced_pieces = pieces;
    const auto written = write_llama_test_model(path, options);
    if (!written) ADD_FAILURE() << written.error();
  }
  return path.string();
}

}  // namespace nuvra
