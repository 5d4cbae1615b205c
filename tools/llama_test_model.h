#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace nuvra {

// Shapes of generated llama-architecture models. Compute cost depends on the shape only, never on
// the weights' values, so a generated model of a real shape serves benchmarks.
enum class LlamaTestModelShape {
  Tiny,         // 2 blocks, 64 wide, a 402-token vocabulary: about 0.5 MB, for tests
  HalfBillion,  // 24 blocks, 896 wide, a 151,936-token vocabulary (about 0.6 B parameters, F16)
};

struct LlamaTestModelOptions {
  LlamaTestModelShape shape = LlamaTestModelShape::Tiny;
  // When not empty, greedy decoding emits these vocabulary pieces in turn after any prompt, starting over
  // after the last: {"\u2581he"} answers " he he he...", {"<0xC3>", "<0xA9>"} a character split over
  // two tokens. The pieces must differ.
  std::vector<std::string> forced_pieces;
  std::uint32_t seed = 42;
};

// Writes a GGUF llama model with an SPM vocabulary (<unk>, <s>, </s>, the 256 byte tokens, a few word
// pieces, and the chat tokens "<|im_start|>" and "<|im_end|>", the latter ending generation) and random
// weights drawn from `seed`: the same options always give the same bytes. The error names the file
// and what failed.
[[nodiscard]] std::expected<void, std::string> write_llama_test_model(const std::filesystem::path& path,
                                                                      const LlamaTestModelOptions& options);

}  // namespace nuvra
