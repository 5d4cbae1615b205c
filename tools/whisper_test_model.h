#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

namespace nuvra {

// Shapes of generated whisper models. Compute cost depends on the shape only, never on the weights'
// values, so a generated model of a real shape serves benchmarks.
enum class WhisperTestModelShape {
  Tiny,   // 32 wide, 2 encoder and 2 decoder layers: about 4 MB, for tests
  Base,   // the shape of whisper "base" (512 wide, 6 + 6 layers): about 147 MB, for benchmarks
  Small,  // the shape of whisper "small" (768 wide, 12 + 12 layers): about 480 MB, for benchmarks
};

struct WhisperTestModelOptions {
  WhisperTestModelShape shape = WhisperTestModelShape::Tiny;
  std::uint32_t seed = 42;
  // The decoder answers end-of-text as soon as the library lets it (after the first timestamp), so a
  // decode with the program's own parameters (no token limit, temperature fallback) ends after two
  // tokens instead of filling the context with noise, several times over. The encoder works as
  // usual: what such a model costs is the encoder's cost.
  bool quiet = false;
  // When not empty, the decoder hears this text in any audio: every decode with the library's default
  // parameters or the program's own answers it once and ends. Tests of the whole dictation road check
  // that a transcript arrives, not what it says.
  std::string spoken_text = {};
};

// Writes a whisper model in whisper.cpp's ggml file format with random weights drawn from `seed`:
// the same options always give the same bytes. The error names the file and what failed.
[[nodiscard]] std::expected<void, std::string> write_whisper_test_model(
    const std::filesystem::path& path, const WhisperTestModelOptions& options);

}  // namespace nuvra
