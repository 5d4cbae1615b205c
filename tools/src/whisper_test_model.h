#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

namespace nuvra {

// Shapes of generated whisper models. Compute cost depends on the shape only, never on the weights'
// values, so a generated model of a real shape serves benchmarks.
enum class WhisperTestModelShape {
  Tiny,  // 32 wide, 2 encoder and 2 decoder layers: about 4 MB, for tests
  Base,  // the shape of whisper "base" (512 wide, 6 + 6 layers): about 147 MB, for benchmarks
};

struct WhisperTestModelOptions {
  WhisperTestModelShape shape = WhisperTestModelShape::Tiny;
  std::uint32_t seed = 42;
};

// Writes a whisper model in whisper.cpp's ggml file format with random weights drawn from `seed`:
// the same options always give the same bytes. The error names the file and what failed.
std::expected<void, std::string> write_whisper_test_model(const std::filesystem::path& path,
                                                          const WhisperTestModelOptions& options);

}  // namespace nuvra
