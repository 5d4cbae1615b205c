/*
 * Builds a Llama model in memory and saves it as a GGUF file, with random weights drawn from a
 * seed and, on request, an answer it is made to give. The vocabulary is made first, because its
 * size sets the rows of the embedding and output matrices and its indexes are the token ids. A
 * ggml context then holds the tensors while a gguf context gathers the metadata and refers to
 * those tensors. Both have to live until replace_generated_file returns, since the write reads
 * from them.
 */
#include "tools/llama_test_model.h"

#include <ggml.h>
#include <gguf.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tools/generated_file.h"

namespace nuvra {

namespace {

// `heads` has to divide `width`, as the width per head is an integer quotient: 896 / 14 = 64, and
// 2 key-value heads make 128.
struct LlamaShape {
  int width;  // embedding length
  int blocks;
  int feed_forward;
  int heads;
  int kv_heads;
  int context_length;
  int vocabulary;  // at least the base vocabulary; the rest is filler word pieces
  ggml_type matrix_type;
};

LlamaShape shape_of(LlamaTestModelShape shape) {
  switch (shape) {
    // A vocabulary of 0 adds no filler and leaves the 402 base pieces.
    case LlamaTestModelShape::Tiny: return {64, 2, 128, 4, 2, 256, 0, GGML_TYPE_F32};
    case LlamaTestModelShape::HalfBillion: return {896, 24, 4864, 14, 2, 4096, 151936, GGML_TYPE_F16};
  }
  return {};
}

// SentencePiece token types as llama.cpp reads them.
enum TokenType : std::int32_t { Normal = 1, Unknown = 2, Control = 3, Byte = 6 };

struct Vocabulary {
  std::vector<std::string> pieces;
  std::vector<std::int32_t> types;
  std::vector<float> scores;

  // The score is computed before the piece is stored, while pieces.size() is still the new piece's
  // id: the word boundary gets id 259 and score -25.9. The three vectors grow together, so one
  // index serves them all.
  void add(std::string piece, TokenType type) {
    // Word pieces rank by position (score -id/10): the tokenizer's merges prefer the earlier ones.
    scores.push_back(type == Normal ? -static_cast<float>(pieces.size()) / 10.0f : 0.0f);
    pieces.push_back(std::move(piece));
    types.push_back(type);
  }
};

constexpr std::string_view word_boundary = "\u2581";
constexpr const char* chat_start = "<|im_start|>";
constexpr const char* chat_end = "<|im_end|>";

// <unk> <s> </s>, the 256 byte tokens (the loader needs <0x0A> for new lines), the word boundary,
// printable ASCII, "▁a".."▁z", a few common pieces plain and word-initial, and the chat tokens.
Vocabulary make_vocabulary(int size) {
  Vocabulary vocabulary;
  vocabulary.add("<unk>", Unknown);
  vocabulary.add("<s>", Control);
  vocabulary.add("</s>", Control);
  for (int byte = 0; byte < 256; ++byte) {
    char piece[8];
    std::snprintf(piece, sizeof piece, "<0x%02X>", byte);
    vocabulary.add(piece, Byte);
  }
  vocabulary.add(std::string(word_boundary), Normal);
  // Starts after the space, which the word boundary piece stands for. Ending at 126 leaves `c` at
  // 127, which still fits a signed char.
  for (char c = 33; c <= 126; ++c) vocabulary.add(std::string(1, c), Normal);
  for (char c = 'a'; c <= 'z'; ++c) vocabulary.add(std::string(word_boundary) + c, Normal);
  for (const char* piece : {"he", "ll", "lo", "the", "in", "an", "er", "on", "re", "at"}) {
    vocabulary.add(piece, Normal);
    vocabulary.add(std::string(word_boundary) + piece, Normal);
  }
  vocabulary.add(chat_start, Control);
  vocabulary.add(chat_end, Control);
  // Counts the base pieces towards `size`: 151936 needs 151534 fillers, "w0" to "w151533", each
  // behind a word boundary.
  for (int filler = 0; static_cast<int>(vocabulary.pieces.size()) < size; ++filler) {
    vocabulary.add(std::string(word_boundary) + "w" + std::to_string(filler), Normal);
  }
  return vocabulary;
}

// Gives the token id of an exact match by linear search, or -1 if there is none. The forced pieces
// come from the caller and are checked for -1; chat_end needs no check, as make_vocabulary adds it
// for each size.
int index_of(const Vocabulary& vocabulary, std::string_view piece) {
  for (std::size_t i = 0; i < vocabulary.pieces.size(); ++i) {
    if (vocabulary.pieces[i] == piece) return static_cast<int>(i);
  }
  return -1;
}

void set_metadata(gguf_context* gguf, const LlamaShape& shape, const Vocabulary& vocabulary) {
  const auto vocabulary_size = static_cast<std::uint32_t>(vocabulary.pieces.size());
  gguf_set_val_str(gguf, "general.architecture", "llama");
  gguf_set_val_str(gguf, "general.name", "nuvra test model");
  gguf_set_val_u32(gguf, "general.alignment", 32);
  gguf_set_val_u32(gguf, "llama.context_length", shape.context_length);
  gguf_set_val_u32(gguf, "llama.embedding_length", shape.width);
  gguf_set_val_u32(gguf, "llama.block_count", shape.blocks);
  gguf_set_val_u32(gguf, "llama.feed_forward_length", shape.feed_forward);
  gguf_set_val_u32(gguf, "llama.attention.head_count", shape.heads);
  gguf_set_val_u32(gguf, "llama.attention.head_count_kv", shape.kv_heads);
  gguf_set_val_u32(gguf, "llama.rope.dimension_count", shape.width / shape.heads);
  gguf_set_val_f32(gguf, "llama.rope.freq_base", 10000.0f);
  gguf_set_val_f32(gguf, "llama.attention.layer_norm_rms_epsilon", 1e-5f);
  gguf_set_val_u32(gguf, "llama.vocab_size", vocabulary_size);

  gguf_set_val_str(gguf, "tokenizer.ggml.model", "llama");
  // These pointers lead into the strings of `vocabulary`, which is const here, so they stay valid
  // through the call below.
  std::vector<const char*> pieces;
  pieces.reserve(vocabulary.pieces.size());
  for (const auto& piece : vocabulary.pieces) pieces.push_back(piece.c_str());
  gguf_set_arr_str(gguf, "tokenizer.ggml.tokens", pieces.data(), pieces.size());
  gguf_set_arr_data(gguf, "tokenizer.ggml.scores", GGUF_TYPE_FLOAT32, vocabulary.scores.data(),
                    vocabulary.scores.size());
  gguf_set_arr_data(gguf, "tokenizer.ggml.token_type", GGUF_TYPE_INT32, vocabulary.types.data(),
                    vocabulary.types.size());
  // Ids 0, 1 and 2 rest on make_vocabulary adding <unk>, <s> and </s> first, in that order.
  gguf_set_val_u32(gguf, "tokenizer.ggml.unknown_token_id", 0);
  gguf_set_val_u32(gguf, "tokenizer.ggml.bos_token_id", 1);
  gguf_set_val_u32(gguf, "tokenizer.ggml.eos_token_id", 2);
  gguf_set_val_u32(gguf, "tokenizer.ggml.eot_token_id", index_of(vocabulary, chat_end));
  gguf_set_val_bool(gguf, "tokenizer.ggml.add_bos_token", true);
  gguf_set_val_bool(gguf, "tokenizer.ggml.add_eos_token", false);
}

// Creates the tensors in ggml's `ne` order (columns first) and fills them: norms with 1, the rest
// with N(0, 0.02).
class TensorWriter {
 public:
  // One generator serves all matrices, so the values depend on the order of the matrix calls as
  // well as on the seed: a matrix added in between changes those after it.
  TensorWriter(ggml_context* context, gguf_context* gguf, std::uint32_t seed)
      : context_(context), gguf_(gguf), random_(seed) {}

  ggml_tensor* norm(const std::string& name, int width) {
    // `data` can be written at once only because the context was created with no_alloc false.
    auto* tensor = ggml_new_tensor_1d(context_, GGML_TYPE_F32, width);
    std::fill_n(static_cast<float*>(tensor->data), width, 1.0f);
    return add(tensor, name);
  }

  // A matrix of `rows` rows of `columns` values; `adjust` may change row r's values before they
  // are stored.
  template <typename Adjust>
  ggml_tensor* matrix(const std::string& name, ggml_type type, int columns, int rows, Adjust adjust) {
    auto* tensor = ggml_new_tensor_2d(context_, type, columns, rows);
    std::normal_distribution<float> weight(0.0f, 0.02f);
    std::vector<float> row(columns);
    for (int r = 0; r < rows; ++r) {
      for (auto& value : row) value = weight(random_);
      // Runs after the whole row is drawn, so forcing an answer uses up the same random numbers as
      // not forcing one and leaves the other weights unchanged.
      adjust(r, row);
      // nb[1] is the distance between rows in bytes, hence the char pointer: 896 F16 columns make
      // 1792.
      char* destination = static_cast<char*>(tensor->data) + r * tensor->nb[1];
      if (type == GGML_TYPE_F16) {
        ggml_fp32_to_fp16_row(row.data(), reinterpret_cast<ggml_fp16_t*>(destination), columns);
      } else {
        std::copy(row.begin(), row.end(), reinterpret_cast<float*>(destination));
      }
    }
    return add(tensor, name);
  }

  ggml_tensor* matrix(const std::string& name, ggml_type type, int columns, int rows) {
    return matrix(name, type, columns, rows, [](int, std::vector<float>&) {});
  }

 private:
  // The name is set first because gguf_add_tensor registers the tensor under the name it carries
  // at that moment.
  ggml_tensor* add(ggml_tensor* tensor, const std::string& name) {
    ggml_set_name(tensor, name.c_str());
    gguf_add_tensor(gguf_, tensor);
    return tensor;
  }

  ggml_context* context_;
  gguf_context* gguf_;
  std::mt19937 random_;
};

// Adds up the data of the tensors that write_llama_test_model creates, so a tensor added or
// resized there has to be counted here too, or the context runs out of room. For Tiny with 402
// pieces: 205824 bytes for embedding and output, 256 for the final norm and 2 * 147968 for the
// blocks, 502016 in all.
std::size_t tensor_bytes(const LlamaShape& shape, int vocabulary) {
  const std::size_t element = ggml_type_size(shape.matrix_type);
  const std::size_t w = shape.width, kv = shape.width / shape.heads * shape.kv_heads, ff = shape.feed_forward;
  const std::size_t per_block = (2 * w * w + 2 * w * kv + 3 * w * ff) * element + 2 * w * sizeof(float);
  return 2 * w * vocabulary * element + w * sizeof(float) + shape.blocks * per_block;
}

}  // namespace

std::expected<void, std::string> write_llama_test_model(const std::filesystem::path& path,
                                                        const LlamaTestModelOptions& options) {
  const LlamaShape shape = shape_of(options.shape);
  const Vocabulary vocabulary = make_vocabulary(shape.vocabulary);
  const int vocabulary_size = static_cast<int>(vocabulary.pieces.size());

  std::vector<int> forced_tokens;
  for (const auto& piece : options.forced_pieces) {
    // Looked up before the contexts are allocated, so an unknown piece fails early and leaves no
    // file.
    forced_tokens.push_back(index_of(vocabulary, piece));
    if (forced_tokens.back() < 0) return std::unexpected("no vocabulary piece \"" + piece + "\"");
  }

  // Three tensors outside the blocks (embedding, final norm, output) and nine in each: 21 for
  // Tiny. The context also stores a header per tensor, which tensor_bytes leaves out.
  const std::size_t tensor_count = 3 + 9 * static_cast<std::size_t>(shape.blocks);
  ggml_init_params parameters{
      tensor_bytes(shape, vocabulary_size) + (tensor_count + 1) * ggml_tensor_overhead(), nullptr, false};
  std::unique_ptr<ggml_context, decltype(&ggml_free)> context(ggml_init(parameters), ggml_free);
  std::unique_ptr<gguf_context, decltype(&gguf_free)> gguf(gguf_init_empty(), gguf_free);
  if (!context || !gguf) return std::unexpected("out of memory for " + path.string());

  set_metadata(gguf.get(), shape, vocabulary);
  TensorWriter tensors(context.get(), gguf.get(), options.seed);
  const int width = shape.width;
  const int kv_width = shape.width / shape.heads * shape.kv_heads;
  const ggml_type type = shape.matrix_type;

  // Forcing an answer: with n forced pieces, dimensions 0 to n - 1 say which one comes next. Every
  // token embedding carries 1.0 in dimension 0, except forced piece i's, which carries it in
  // dimension i + 1 (0 after the last piece); only forced piece j's output row reads dimension j,
  // so its logit (about the square root of the width after the final norm) dwarfs every other.
  const int forced_count = static_cast<int>(forced_tokens.size());
  // Gives forced_count for a token that is not forced, which both users below test for.
  const auto forced_index = [&](int token) {
    return static_cast<int>(std::find(forced_tokens.begin(), forced_tokens.end(), token) -
                            forced_tokens.begin());
  };
  tensors.matrix("token_embd.weight", type, width, vocabulary_size, [&](int token, std::vector<float>& row) {
    if (forced_count == 0) return;
    std::fill_n(row.begin(), forced_count, 0.0f);
    const int i = forced_index(token);
    // With three forced pieces, an ordinary token sets dimension 0 and so calls for piece 0; piece
    // 0 sets 1, piece 1 sets 2, and piece 2 sets (2 + 1) % 3 = 0, which starts the answer again.
    row[i < forced_count ? (i + 1) % forced_count : 0] = 1.0f;
  });
  tensors.norm("output_norm.weight", width);
  tensors.matrix("output.weight", type, width, vocabulary_size, [&](int token, std::vector<float>& row) {
    if (forced_count == 0) return;
    // Clears the noise in the forced dimensions of ordinary rows too, so they read nothing from
    // the 1.0 in the embedding. For Tiny the forced logit is about 8, the square root of 64.
    std::fill_n(row.begin(), forced_count, 0.0f);
    const int j = forced_index(token);
    if (j < forced_count) row[j] = 1.0f;
  });
  // The blocks keep their plain random weights. Forcing relies on what they add to the embedding
  // staying small beside its 1.0.
  for (int block = 0; block < shape.blocks; ++block) {
    const std::string prefix = "blk." + std::to_string(block) + ".";
    tensors.norm(prefix + "attn_norm.weight", width);
    tensors.matrix(prefix + "attn_q.weight", type, width, width);
    tensors.matrix(prefix + "attn_k.weight", type, width, kv_width);
    tensors.matrix(prefix + "attn_v.weight", type, width, kv_width);
    tensors.matrix(prefix + "attn_output.weight", type, width, width);
    tensors.norm(prefix + "ffn_norm.weight", width);
    tensors.matrix(prefix + "ffn_gate.weight", type, width, shape.feed_forward);
    tensors.matrix(prefix + "ffn_up.weight", type, width, shape.feed_forward);
    // Columns and rows are swapped against ffn_up, since this matrix leads from feed_forward back
    // to width.
    tensors.matrix(prefix + "ffn_down.weight", type, shape.feed_forward, width);
  }

  return replace_generated_file(
      path, [&](const std::filesystem::path& temporary) -> std::expected<void, std::string> {
        // The false asks for the tensor data as well as the metadata.
        if (!gguf_write_to_file(gguf.get(), temporary.c_str(), false)) {
          return std::unexpected("could not write " + temporary.string());
        }
        return {};
      });
}

}  // namespace nuvra
