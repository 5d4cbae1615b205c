#pragma once

#include <cstddef>
#include <iterator>
#include <ranges>
#include <string>
#include <string_view>

namespace nuvra {

// Text reaches the text rules from the speech engine, from the clipboard, from web pages and from
// model answers, so it may not be well-formed UTF-8. Every rule reads it through the decoder below,
// which never fails: each ill-formed sequence reads as U+FFFD, one per maximal subpart (the Unicode
// recommended practice, which browsers follow too). A sequence cut short, such as "E2 82" followed
// by anything but a continuation byte, gives one U+FFFD for its bytes. A byte that can begin no
// well-formed sequence where it stands (a stray continuation byte, C0, C1, F5 to FF, or the lead
// byte of an overlong form, an encoded surrogate or a value above U+10FFFF) gives one U+FFFD of its
// own, and so does each continuation byte after it. Counts treat each U+FFFD like any other
// character; the original bytes stay reachable through each character's offset and size.
inline constexpr char32_t replacement_character = U'\uFFFD';

// Code points that UTF-8 and UTF-16 can carry: everything up to U+10FFFF except the surrogates.
constexpr bool is_unicode_scalar_value(char32_t code_point) {
  return code_point <= 0x10FFFF && (code_point < 0xD800 || code_point > 0xDFFF);
}

// One character of a UTF-8 text and the bytes it came from, so that rules can cut the original
// text (ill-formed bytes included) at character boundaries.
struct Utf8Char {
  char32_t code_point = 0;  // replacement_character for an ill-formed sequence
  std::size_t offset = 0;   // byte offset of the sequence in the text
  std::size_t size = 0;     // its length in bytes, 1 to 4
};

// The characters of a UTF-8 text, front to back:
//   for (const Utf8Char& c : Utf8Chars(text)) ...
// The view does not own the text.
class Utf8Chars : public std::ranges::view_interface<Utf8Chars> {
 public:
  class Iterator {
   public:
    using value_type = Utf8Char;
    using difference_type = std::ptrdiff_t;

    Iterator() = default;
    Iterator(std::string_view text, std::size_t offset) : text_(text) { load(offset); }

    const Utf8Char& operator*() const { return current_; }
    const Utf8Char* operator->() const { return &current_; }
    Iterator& operator++() {
      load(current_.offset + current_.size);
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    friend bool operator==(const Iterator& a, const Iterator& b) {
      return a.current_.offset == b.current_.offset;
    }
    friend bool operator==(const Iterator& it, std::default_sentinel_t) {
      return it.current_.offset == it.text_.size();
    }

   private:
    void load(std::size_t offset);

    std::string_view text_;
    Utf8Char current_;
  };

  Utf8Chars() = default;
  explicit Utf8Chars(std::string_view text) : text_(text) {}

  Iterator begin() const { return {text_, 0}; }
  std::default_sentinel_t end() const { return {}; }

 private:
  std::string_view text_;
};

// The code points of a text, for rules that index characters rather than bytes.
std::u32string decode_utf8(std::string_view text);

// Appends one code point as UTF-8; anything that is not a scalar value is written as U+FFFD.
void append_utf8(std::string& out, char32_t code_point);
std::string encode_utf8(std::u32string_view code_points);

// Whether the text is well-formed UTF-8 throughout: no overlong form, surrogate, value above
// U+10FFFF, stray byte or sequence cut short.
bool is_well_formed_utf8(std::string_view text);

// The text with each ill-formed sequence replaced by U+FFFD, as the decoder reads it.
std::string to_well_formed_utf8(std::string_view text);

// How many bytes at the end of the text begin a character that more bytes could still complete
// (0 to 3): "\xE2\x82" gives 2, "a" and "\x80" give 0. For text that arrives in pieces, where such a
// tail waits for the next piece. Reads the whole text.
std::size_t unfinished_utf8_suffix(std::string_view text);

// Length in Unicode scalar values: what the rules mean by "number of characters".
std::size_t count_scalar_values(std::string_view text);

// Length in UTF-16 code units: characters above U+FFFF count two. Cursor positions handed to the
// pages are counted this way, since JavaScript strings are UTF-16.
std::size_t utf16_length(std::string_view text);

}  // namespace nuvra
