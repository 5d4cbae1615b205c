#include "worker/utf8_stream.h"

#include "core/text/utf8.h"

namespace nuvra {

namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

}  // namespace

void Utf8StreamDecoder::decode(std::string_view bytes, std::string& out) {
  // Each piece is sniffed for a byte-order mark of its own, as decoding it alone would. The mark's
  // first byte cannot continue a character left open by the previous piece, so that one is lost.
  if (bytes.starts_with(byte_order_mark)) {
    finish(out);
    bytes.remove_prefix(byte_order_mark.size());
  }
  unfinished_.append(bytes);
  const std::size_t complete = unfinished_.size() - unfinished_utf8_suffix(unfinished_);
  out += to_well_formed_utf8(std::string_view(unfinished_).substr(0, complete));
  unfinished_.erase(0, complete);
}

void Utf8StreamDecoder::finish(std::string& out) {
  out += to_well_formed_utf8(unfinished_);
  unfinished_.clear();
}

}  // namespace nuvra
