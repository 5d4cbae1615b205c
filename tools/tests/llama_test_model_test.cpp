/*
 * Checks generated llama models by running them through llama.cpp itself: vocabulary, chat tokens,
 * greedy decoding and the bytes of the files. Most of the work goes through the fixture's static
 * helpers: load gives an owned model, tokenize turns a prompt into ids, generate decodes greedily
 * from them, and piece turns an id back into text. The models come from the build's folder or are
 * written into the test's temporary folder. A model must outlive the contexts made from it, which
 * holds here because generate frees its context before it returns.
 */
#include "tools/llama_test_model.h"

#include <gtest/gtest.h>
#include <llama.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/tests/support/temporary_folder.h"
#include "engines/engine_runtime.h"

namespace nuvra {
namespace {

// Joined by the preprocessor, so NUVRA_TEST_MODELS_DIR has to be defined as a string literal.
const std::string kTinyLlama = NUVRA_TEST_MODELS_DIR "/tiny-llama.gguf";
const std::string kForcedLlama = NUVRA_TEST_MODELS_DIR "/tiny-llama-he.gguf";

using ModelPtr = std::unique_ptr<llama_model, decltype(&llama_model_free)>;
using ContextPtr = std::unique_ptr<llama_context, decltype(&llama_free)>;
using SamplerPtr = std::unique_ptr<llama_sampler, decltype(&llama_sampler_free)>;

class LlamaTestModel : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    start_engines("[test] ");
    llama_backend_init();
    // The empty callback silences the library's log. Passing null instead would bring back its
    // default output on stderr.
    llama_log_set([](ggml_log_level, const char*, void*) {}, nullptr);
  }

  static ModelPtr load(const std::string& path) {
    auto parameters = llama_model_default_params();
    // Keeps all layers on the processor, so results do not depend on a graphics card.
    parameters.n_gpu_layers = 0;
    return {llama_model_load_from_file(path.c_str(), parameters), llama_model_free};
  }

  static std::vector<llama_token> tokenize(const llama_model* model, const std::string& text, bool special) {
    const auto* vocabulary = llama_model_get_vocab(model);
    // Room for one token per byte, with eight to spare for the leading <s> and the space that the
    // vocabulary puts before the text.
    std::vector<llama_token> tokens(text.size() + 8);
    const int count = llama_tokenize(vocabulary, text.c_str(), static_cast<int>(text.size()), tokens.data(),
                                     static_cast<int>(tokens.size()), true, special);
    // A negative count means that tokenizing failed, for instance because the buffer was too
    // small; callers then get an empty list.
    tokens.resize(count < 0 ? 0 : count);
    return tokens;
  }

  // Greedy decoding of `count` tokens after `prompt` in a fresh context.
  static std::vector<llama_token> generate(llama_model* model, std::vector<llama_token> prompt, int count) {
    auto parameters = llama_context_default_params();
    // The prompt and the generated tokens must fit into these 128 positions together.
    parameters.n_ctx = 128;
    parameters.n_threads = 2;
    parameters.n_threads_batch = 2;
    ContextPtr context(llama_init_from_model(model, parameters), llama_free);
    SamplerPtr sampler(llama_sampler_init_greedy(), llama_sampler_free);
    std::vector<llama_token> generated;
    if (!context) return generated;
    // The batch only points at the tokens and does not copy them, so `prompt` has to stay alive
    // and unchanged until it is decoded.
    auto batch = llama_batch_get_one(prompt.data(), static_cast<int>(prompt.size()));
    for (int i = 0; i < count; ++i) {
      // The first round decodes the whole prompt, each later one just the token sampled before it.
      // The last token sampled is never decoded. A failed decode ends the loop early, so the
      // result can be shorter than `count`.
      if (llama_decode(context.get(), batch) != 0) break;
      generated.push_back(llama_sampler_sample(sampler.get(), context.get(), -1));
      // Taken after push_back, which may move the vector's storage. The pointer is used by the
      // next decode, before the vector grows again.
      batch = llama_batch_get_one(&generated.back(), 1);
    }
    return generated;
  }

  static std::string piece(const llama_model* model, llama_token token) {
    char buffer[64];
    const int length =
        llama_token_to_piece(llama_model_get_vocab(model), token, buffer, sizeof buffer, 0, false);
    // A negative length means that the piece does not fit into the buffer; it becomes an empty
    // string.
    return std::string(buffer, length < 0 ? 0 : length);
  }
};

TEST_F(LlamaTestModel, LoadsAndTokenizesWithItsVocabulary) {
  const auto model = load(kTinyLlama);
  ASSERT_NE(model, nullptr);
  const auto* vocabulary = llama_model_get_vocab(model.get());
  EXPECT_EQ(llama_vocab_n_tokens(vocabulary), 402);

  // <s> "▁he" "ll" "o" "▁the": word pieces win over single characters.
  EXPECT_EQ(tokenize(model.get(), "hello the", false), (std::vector<llama_token>{1, 381, 382, 338, 387}));
  // Characters outside the word pieces fall back to byte tokens: "é" is <0xC3> <0xA9>.
  const auto accented = tokenize(model.get(), "\xc3\xa9", false);
  // Byte tokens follow <unk>, <s> and </s>, so byte b has id 3 + b: 0xC3 is 198 and 0xA9 is 172.
  // Id 259 is the space mark put before the text.
  EXPECT_EQ(accented, (std::vector<llama_token>{1, 259, 3 + 0xC3, 3 + 0xA9}));
}

TEST_F(LlamaTestModel, ChatTokensAreSingleControlTokensAndTheEndTokenStopsGeneration) {
  const auto model = load(kTinyLlama);
  ASSERT_NE(model, nullptr);
  const auto* vocabulary = llama_model_get_vocab(model.get());
  const auto tokens = tokenize(model.get(), "<|im_start|>user\nhi<|im_end|>", true);
  ASSERT_GE(tokens.size(), 3u);
  // Index 0 holds <s>, so the chat token that opens the text is at index 1.
  EXPECT_EQ(tokens[1], 400);
  EXPECT_EQ(tokens.back(), 401);
  EXPECT_TRUE(llama_vocab_is_control(vocabulary, 400));
  EXPECT_TRUE(llama_vocab_is_eog(vocabulary, 401));
  EXPECT_EQ(llama_vocab_eot(vocabulary), 401);
  EXPECT_FALSE(llama_vocab_is_eog(vocabulary, 400));
}

TEST_F(LlamaTestModel, GreedyDecodingIsRepeatable) {
  const auto model = load(kTinyLlama);
  ASSERT_NE(model, nullptr);
  const auto prompt = tokenize(model.get(), "hello the", false);
  const auto first = generate(model.get(), prompt, 8);
  // Without this check, two runs that both failed to decode would compare equal as empty lists.
  ASSERT_EQ(first.size(), 8u);
  EXPECT_EQ(generate(model.get(), prompt, 8), first);
}

TEST_F(LlamaTestModel, ForcedModelAnswersItsPieceToAnyPrompt) {
  const auto model = load(kForcedLlama);
  ASSERT_NE(model, nullptr);
  for (const std::string prompt : {"hello the", "<|im_start|>user\nxyz<|im_end|>\n", "Q"}) {
    std::string answer;
    for (const auto token : generate(model.get(), tokenize(model.get(), prompt, true), 4)) {
      answer += piece(model.get(), token);
    }
    EXPECT_EQ(answer, " he he he he") << prompt;
  }
}

TEST_F(LlamaTestModel, ForcedModelCyclesThroughSeveralPieces) {
  const auto path = std::filesystem::path(testing::TempDir()) / "llama-test-model-cycle.gguf";
  LlamaTestModelOptions options;
  options.forced_pieces = {"<0xC3>", "<0xA9>"};  // "é" as two byte tokens
  ASSERT_TRUE(write_llama_test_model(path, options));
  const auto model = load(path.string());
  ASSERT_NE(model, nullptr);
  for (const std::string prompt : {"hello the", "<|im_start|>user\nxyz<|im_end|>\n"}) {
    // Five tokens from two pieces show the cycle starting over twice. Ids are compared because
    // each piece is only half a character.
    EXPECT_EQ(generate(model.get(), tokenize(model.get(), prompt, true), 5),
              (std::vector<llama_token>{3 + 0xC3, 3 + 0xA9, 3 + 0xC3, 3 + 0xA9, 3 + 0xC3}))
        << prompt;
  }
  std::filesystem::remove(path);
}

using test::read_bytes;

TEST_F(LlamaTestModel, GenerationIsDeterministicAndFailsCleanly) {
  const auto folder = std::filesystem::path(testing::TempDir()) / "llama-test-model";
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(write_llama_test_model(folder / "a.gguf", {}));
  ASSERT_TRUE(write_llama_test_model(folder / "b.gguf", {}));
  EXPECT_EQ(read_bytes(folder / "a.gguf"), read_bytes(folder / "b.gguf"));
  // Holds only while the build generates its model with the same shape, seed and pieces as the
  // default options.
  EXPECT_EQ(read_bytes(folder / "a.gguf"), read_bytes(kTinyLlama));
  LlamaTestModelOptions other_seed;
  other_seed.seed = 7;
  ASSERT_TRUE(write_llama_test_model(folder / "c.gguf", other_seed));
  EXPECT_NE(read_bytes(folder / "a.gguf"), read_bytes(folder / "c.gguf"));

  LlamaTestModelOptions unknown_piece;
  unknown_piece.forced_pieces = {"no such piece"};
  EXPECT_FALSE(write_llama_test_model(folder / "d.gguf", unknown_piece));
  // The writer does not create missing parent folders; the command-line tool does that before
  // calling it.
  EXPECT_FALSE(write_llama_test_model(folder / "missing" / "e.gguf", {}));
  EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
  EXPECT_FALSE(std::filesystem::exists(folder / "d.gguf"));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace nuvra
