#pragma once

#include <string>
#include <string_view>

namespace nuvra {

// Decodes UTF-8 that arrives in pieces, such as the pieces of generated tokens: a character whose
// bytes are split over two pieces is completed by the second, so only bytes that can never form a
// character become U+FFFD (one per maximal ill-formed sequence), and whatever is still incomplete
// when the stream finishes becomes one U+FFFD. A byte-order mark that opens a piece is dropped.
class Utf8StreamDecoder {
 public:
  // Appends to `out` the characters that the piece `bytes` completes.
  void decode(std::string_view bytes, std::string& out);
  // Ends the stream.
  void finish(std::string& out);

 private:
  std::string unfinished_;  // the first bytes of a character the next piece may complete
};

}  // namespace nuvra
