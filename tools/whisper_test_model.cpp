#include "tools/whisper_test_model.h"

#include <ggml.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <fstream>
#include <random>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "tools/generated_file.h"

namespace nuvra {

namespace {

// The legacy ggml layout is little-endian and we write values as they lie in memory.
static_assert(std::endian::native == std::endian::little);

constexpr std::uint32_t file_magic = 0x67676d6c;  // "ggml"
constexpr std::int32_t mel_bands = 80;
constexpr std::int32_t fft_bins = 201;  // 400-sample FFT: 400 / 2 + 1 bins
// Only the single-byte words are stored, and a speaking model's text after them as one more word;
// the loader names every other id itself.
constexpr std::int32_t byte_words = 256;
constexpr std::int32_t spoken_word_token = byte_words;

// In the order of the file header.
struct WhisperShape {
  std::int32_t vocabulary;  // 51864: English-only token ids
  std::int32_t audio_context;
  std::int32_t audio_width;
  std::int32_t audio_heads;
  std::int32_t audio_layers;
  std::int32_t text_context;
  std::int32_t text_width;
  std::int32_t text_heads;
  std::int32_t text_layers;
  std::int32_t mels;
  std::int32_t file_type;  // 1: matrices and convolution kernels in F16
};

WhisperShape shape_of(WhisperTestModelShape shape) {
  switch (shape) {
    case WhisperTestModelShape::Tiny: return {51864, 1500, 32, 2, 2, 448, 32, 2, 2, mel_bands, 1};
    case WhisperTestModelShape::Base: return {51864, 1500, 512, 8, 6, 448, 512, 8, 6, mel_bands, 1};
    case WhisperTestModelShape::Small: return {51864, 1500, 768, 12, 12, 448, 768, 12, 12, mel_bands, 1};
  }
  return {};
}

enum class ElementType : std::int32_t { F32 = 0, F16 = 1 };
enum class Fill { Random, Ones, Zeros };

// Whisper's end-of-text token in the English-only vocabulary.
constexpr std::int32_t end_of_text_token = 50256;

struct TensorSpec {
  std::string name;
  std::vector<std::int32_t> ne;  // ggml order: the fastest-varying dimension first
  ElementType type;
  Fill fill;
  std::vector<std::pair<std::size_t, float>> set_values{};  // element index, value: after the fill
};

// Names and shapes as the loader expects them; it requires every one of them, in any order.
class TensorList {
 public:
  void add(std::string name, std::vector<std::int32_t> ne, ElementType type, Fill fill) {
    specs_.push_back({std::move(name), std::move(ne), type, fill});
  }

  void matrix(const std::string& name, std::int32_t in, std::int32_t out) {
    add(name, {in, out}, ElementType::F16, Fill::Random);
  }

  void bias(const std::string& name, std::int32_t width) {
    add(name, {width}, ElementType::F32, Fill::Zeros);
  }

  void linear(const std::string& prefix, std::int32_t in, std::int32_t out) {
    matrix(prefix + ".weight", in, out);
    bias(prefix + ".bias", out);
  }

  void layer_norm(const std::string& prefix, std::int32_t width) {
    add(prefix + ".weight", {width}, ElementType::F32, Fill::Ones);
    bias(prefix + ".bias", width);
  }

  // The key projection has no bias.
  void attention(const std::string& prefix, std::int32_t width) {
    layer_norm(prefix + "_ln", width);
    linear(prefix + ".query", width, width);
    matrix(prefix + ".key.weight", width, width);
    linear(prefix + ".value", width, width);
    linear(prefix + ".out", width, width);
  }

  // Decoder blocks add cross-attention over the encoder's output.
  void block(const std::string& prefix, std::int32_t width, bool cross_attention) {
    layer_norm(prefix + ".mlp_ln", width);
    linear(prefix + ".mlp.0", width, 4 * width);
    linear(prefix + ".mlp.2", 4 * width, width);
    attention(prefix + ".attn", width);
    if (cross_attention) attention(prefix + ".cross_attn", width);
  }

  std::vector<TensorSpec>& specs() { return specs_; }

  TensorSpec& find(const std::string& name) {
    for (TensorSpec& spec : specs_)
      if (spec.name == name) return spec;
    throw std::logic_error("no tensor " + name);
  }

 private:
  std::vector<TensorSpec> specs_;
};

// The logits of a speaking model, the same at every step (see tensors_of): end-of-text beats the
// word, but the library never lets a decode end on its first token (suppress_blank, on by default and
// in the program), so greedy decoding answers the word once and then ends.
constexpr float spoken_word_logit = 6.0f;
constexpr float spoken_end_logit = 8.0f;

std::vector<TensorSpec> tensors_of(const WhisperShape& shape, const WhisperTestModelOptions& options) {
  TensorList list;
  const std::int32_t audio = shape.audio_width;
  list.add("encoder.positional_embedding", {audio, shape.audio_context}, ElementType::F32, Fill::Random);
  list.add("encoder.conv1.weight", {3, shape.mels, audio}, ElementType::F16, Fill::Random);
  list.add("encoder.conv1.bias", {1, audio}, ElementType::F32, Fill::Zeros);
  list.add("encoder.conv2.weight", {3, audio, audio}, ElementType::F16, Fill::Random);
  list.add("encoder.conv2.bias", {1, audio}, ElementType::F32, Fill::Zeros);
  list.layer_norm("encoder.ln_post", audio);
  for (int layer = 0; layer < shape.audio_layers; ++layer) {
    list.block("encoder.blocks." + std::to_string(layer), audio, false);
  }

  const std::int32_t text = shape.text_width;
  list.add("decoder.positional_embedding", {text, shape.text_context}, ElementType::F32, Fill::Random);
  list.matrix("decoder.token_embedding.weight", text, shape.vocabulary);
  list.layer_norm("decoder.ln", text);
  for (int layer = 0; layer < shape.text_layers; ++layer) {
    list.block("decoder.blocks." + std::to_string(layer), text, true);
  }
  if (options.quiet || !options.spoken_text.empty()) {
    // The output logits are the token embedding times the final layer norm's output. A norm with
    // weight 0 and bias (1, 0, 0, ...) outputs that bias whatever comes in, so each token's logit is
    // its embedding's first value, at every step: end-of-text gets 10 in the quiet model, every token
    // left random about 0.02.
    list.find("decoder.ln.weight").fill = Fill::Zeros;
    list.find("decoder.ln.bias").set_values = {{0, 1.0f}};
    const auto first_value = [text](std::int32_t token) {
      return static_cast<std::size_t>(token) * static_cast<std::size_t>(text);
    };
    auto& logits = list.find("decoder.token_embedding.weight").set_values;
    if (options.quiet) {
      logits = {{first_value(end_of_text_token), 10.0f}};
    } else {
      logits = {{first_value(spoken_word_token), spoken_word_logit},
                {first_value(end_of_text_token), spoken_end_logit}};
    }
  }
  return list.specs();
}

// A crude triangular filter bank: the model's output is noise anyway, the loader only needs the
// table's size.
std::vector<float> mel_filters() {
  std::vector<float> filters(static_cast<std::size_t>(mel_bands) * fft_bins);
  const float spacing = static_cast<float>(fft_bins - 1) / (mel_bands + 1);
  for (int band = 0; band < mel_bands; ++band) {
    const float centre = spacing * static_cast<float>(band + 1);
    for (int bin = 0; bin < fft_bins; ++bin) {
      filters[band * fft_bins + bin] =
          std::max(0.0f, 1.0f - std::abs(static_cast<float>(bin) - centre) / spacing);
    }
  }
  return filters;
}

class ModelFileWriter {
 public:
  ModelFileWriter(std::ofstream& out, std::uint32_t seed) : out_(out), random_(seed) {}

  template <typename T>
  void put(T value) {
    out_.write(reinterpret_cast<const char*>(&value), sizeof value);
  }

  template <typename T>
  void put_all(const std::vector<T>& values) {
    out_.write(reinterpret_cast<const char*>(values.data()),
               static_cast<std::streamsize>(values.size() * sizeof(T)));
  }

  void header(const WhisperShape& shape) {
    put(file_magic);
    for (std::int32_t value : {shape.vocabulary, shape.audio_context, shape.audio_width, shape.audio_heads,
                               shape.audio_layers, shape.text_context, shape.text_width, shape.text_heads,
                               shape.text_layers, shape.mels, shape.file_type}) {
      put(value);
    }
  }

  void mel_filter_bank() {
    put(mel_bands);
    put(fft_bins);
    put_all(mel_filters());
  }

  void vocabulary(const std::string& spoken_text) {
    put(spoken_text.empty() ? byte_words : byte_words + 1);
    for (int byte = 0; byte < byte_words; ++byte) {
      put(std::uint32_t{1});
      put(static_cast<char>(byte));
    }
    if (!spoken_text.empty()) {
      put(static_cast<std::uint32_t>(spoken_text.size()));
      out_.write(spoken_text.data(), static_cast<std::streamsize>(spoken_text.size()));
    }
  }

  // Record: n_dims, name length, element type, ne[n_dims], name, data.
  void tensor(const TensorSpec& spec) {
    put(static_cast<std::int32_t>(spec.ne.size()));
    put(static_cast<std::int32_t>(spec.name.size()));
    put(static_cast<std::int32_t>(spec.type));
    std::size_t elements = 1;
    for (std::int32_t extent : spec.ne) {
      put(extent);
      elements *= static_cast<std::size_t>(extent);
    }
    out_.write(spec.name.data(), static_cast<std::streamsize>(spec.name.size()));
    // In chunks, so the largest tensor (the token embedding, 100 MB as F32 in the base shape) never
    // sits in memory whole.
    constexpr std::size_t chunk = 1 << 16;
    for (std::size_t done = 0; done < elements && out_; done += chunk) {
      values_.resize(std::min(chunk, elements - done));
      fill(spec.fill);
      for (const auto& [index, value] : spec.set_values) {
        if (index >= done && index < done + values_.size()) values_[index - done] = value;
      }
      if (spec.type == ElementType::F16) {
        halves_.resize(values_.size());
        ggml_fp32_to_fp16_row(values_.data(), halves_.data(), static_cast<std::int64_t>(values_.size()));
        put_all(halves_);
      } else {
        put_all(values_);
      }
    }
  }

 private:
  void fill(Fill fill) {
    switch (fill) {
      case Fill::Random:
        for (float& value : values_) value = weight_(random_);
        break;
      case Fill::Ones: std::ranges::fill(values_, 1.0f); break;
      case Fill::Zeros: std::ranges::fill(values_, 0.0f); break;
    }
  }

  std::ofstream& out_;
  // std::normal_distribution's algorithm differs between standard libraries: the same seed gives
  // the same bytes only with the same build of the generator.
  std::mt19937 random_;
  std::normal_distribution<float> weight_{0.0f, 0.02f};
  std::vector<float> values_;
  std::vector<ggml_fp16_t> halves_;
};

std::string failure(std::string_view what, const std::filesystem::path& path, int error_number) {
  std::string text = std::string(what) + " " + path.string();
  if (error_number != 0) text += ": " + std::generic_category().message(error_number);
  return text;
}

[[nodiscard]] std::expected<void, std::string> write_model_file(std::ofstream& out,
                                                                const std::filesystem::path& path,
                                                                const WhisperTestModelOptions& options) {
  const WhisperShape shape = shape_of(options.shape);
  ModelFileWriter writer(out, options.seed);
  errno = 0;
  writer.header(shape);
  writer.mel_filter_bank();
  writer.vocabulary(options.spoken_text);
  for (const TensorSpec& spec : tensors_of(shape, options)) {
    writer.tensor(spec);
    // A failed stream stays failed and later writes leave errno alone: it still holds the cause.
    if (!out) return std::unexpected(failure("could not write", path, errno));
  }
  errno = 0;
  out.close();
  if (!out) return std::unexpected(failure("could not write", path, errno));
  return {};
}

}  // namespace

std::expected<void, std::string> write_whisper_test_model(const std::filesystem::path& path,
                                                          const WhisperTestModelOptions& options) {
  return replace_generated_file(
      path, [&](const std::filesystem::path& temporary) -> std::expected<void, std::string> {
        errno = 0;
        std::ofstream out(temporary, std::ios::binary | std::ios::out | std::ios::noreplace);
        if (!out) return std::unexpected(failure("could not create", temporary, errno));
        return write_model_file(out, temporary, options);
      });
}

}  // namespace nuvra
