#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nuvra {

// Whether `bytes` is well-formed UTF-8 (no overlong forms, surrogates or values above U+10FFFF,
// nothing cut short at the end).
bool is_well_formed_utf8(std::string_view bytes);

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
  void decode_byte(unsigned char byte, std::string& out);
  void reset_sequence();

  std::string sequence_;  // the bytes of the character being read
  int bytes_needed_ = 0;
  unsigned char lower_ = 0x80;  // the range the next continuation byte must lie in
  unsigned char upper_ = 0xBF;
};

}  // namespace nuvra
