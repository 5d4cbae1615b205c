/*
 * Looks up a page file by its path, unpacks its brotli stream into memory and pairs the bytes with
 * a content type chosen from the path's ending. A path that is not in the table and a stream that
 * does not decode both come back as none, so a caller cannot tell them apart. Nothing is cached:
 * each request decompresses anew.
 */
#include "app/page_assets/page_assets.h"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

namespace nuvra {
namespace {

struct DecoderFree {
  void operator()(BrotliDecoderState* decoder) const { BrotliDecoderDestroyInstance(decoder); }
};

std::optional<std::string> decompress(std::string_view compressed) {
  const std::unique_ptr<BrotliDecoderState, DecoderFree> decoder(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
  if (!decoder) return std::nullopt;
  std::string out;
  std::size_t available_in = compressed.size();
  const auto* next_in = reinterpret_cast<const std::uint8_t*>(compressed.data());
  std::array<std::uint8_t, 64 * 1024> buffer;
  for (;;) {
    // The output window starts afresh each round, while next_in and available_in carry over,
    // because the decoder advances them as it consumes input.
    std::size_t available_out = buffer.size();
    std::uint8_t* next_out = buffer.data();
    const BrotliDecoderResult result = BrotliDecoderDecompressStream(decoder.get(), &available_in, &next_in,
                                                                     &available_out, &next_out, nullptr);
    // Appended before the result is looked at, since the successful last round can deliver bytes
    // too. With 60000 of the 65536 bytes left unused, 5536 are added.
    out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - available_out);
    if (result == BROTLI_DECODER_RESULT_SUCCESS) {
      // Bytes after the end of the stream mean the entry is not one stream.
      if (available_in != 0) return std::nullopt;
      return out;
    }
    if (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) continue;
    // An error, or a stream that ends before its end.
    return std::nullopt;
  }
}

}  // namespace

std::optional<std::string> page_asset_bytes(std::string_view path, std::span<const PageAsset> table) {
  const auto found = std::ranges::find(table, path, &PageAsset::path);
  if (found == table.end()) return std::nullopt;
  return decompress(found->compressed);
}

std::string_view page_content_type(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> types{{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".woff2", "font/woff2"},
      {".woff", "font/woff"},
  }};
  // Order does not matter here: "/a.mjs" does not end with ".js", nor "/a.woff2" with ".woff". The
  // comparison is case-sensitive.
  for (const auto& [extension, type] : types) {
    if (path.ends_with(extension)) return type;
  }
  return "application/octet-stream";
}

std::optional<ServedPageFile> serve_page_asset(std::string_view path) {
  std::optional<std::string> bytes = page_asset_bytes(path);
  if (!bytes) return std::nullopt;
  return ServedPageFile{std::move(*bytes), std::string(page_content_type(path))};
}

}  // namespace nuvra
