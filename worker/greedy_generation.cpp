#include "worker/greedy_generation.h"

#include <fmt/format.h>

#include <memory>

#include "core/text/white_space_text.h"
#include "worker/utf8_stream.h"

namespace nuvra {

namespace {

using Clock = std::chrono::steady_clock;

double milliseconds_between(Clock::time_point start, Clock::time_point end) {
  return std::chrono::duration<double, std::milli>(end - start).count();
}

// The token's text with special tokens rendered; most fit 8 bytes, longer ones are asked for again
// at the size the library names.
[[nodiscard]] std::expected<std::string, std::string> token_piece(const llama_vocab* vocabulary,
                                                                  llama_token token) {
  std::string piece(8, '\0');
  std::int32_t length = llama_token_to_piece(vocabulary, token, piece.data(), 8, 0, true);
  if (length < 0) {
    piece.resize(static_cast<std::size_t>(-static_cast<std::int64_t>(length)));
    length = llama_token_to_piece(vocabulary, token, piece.data(), static_cast<std::int32_t>(piece.size()), 0,
                                  true);
    if (length < 0) return std::unexpected(fmt::format("Insufficient Buffer Space {}", length));
  }
  if (length == 0) return std::unexpected("Unknown Token Type");
  piece.resize(static_cast<std::size_t>(length));
  return piece;
}

}  // namespace

std::expected<GeneratedAnswer, std::string> generate_greedy(llama_context* context, TokenBatch& batch,
                                                            std::int32_t prompt_tokens,
                                                            std::int32_t max_tokens,
                                                            Clock::time_point request_start) {
  const llama_vocab* vocabulary = llama_model_get_vocab(llama_get_model(context));
  const std::unique_ptr<llama_sampler, decltype(&llama_sampler_free)> sampler(llama_sampler_init_greedy(),
                                                                              llama_sampler_free);
  GeneratedAnswer answer;
  std::string out;
  Utf8StreamDecoder decoder;
  // 64-bit, so that a budget near the 32-bit limit runs until the context is full instead of
  // wrapping to a negative bound that would generate nothing.
  std::int64_t position = prompt_tokens;
  const std::int64_t last_position = std::int64_t{prompt_tokens} + max_tokens;

  const auto generation_start = Clock::now();
  while (position <= last_position) {
    // Sampling also runs the sampler's accept step. Index -1 is the last token with logits.
    const llama_token token = llama_sampler_sample(sampler.get(), context, -1);
    if (answer.generated_tokens == 0)
      answer.first_token_ms = milliseconds_between(request_start, Clock::now());
    if (llama_vocab_is_eog(vocabulary, token)) break;

    const auto piece = token_piece(vocabulary, token);
    if (!piece) return std::unexpected(piece.error());
    decoder.decode(*piece, out);

    batch.clear();
    batch.add(token, static_cast<llama_pos>(position), true);
    if (auto decoded = batch.decode(context); !decoded) return std::unexpected(decoded.error());
    ++answer.generated_tokens;
    ++position;
  }
  decoder.finish(out);
  answer.generation_ms = milliseconds_between(generation_start, Clock::now());
  answer.text = std::string(trim_white_space(out));
  return answer;
}

}  // namespace nuvra
