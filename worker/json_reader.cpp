/*
 * Walks one line of JSON byte by byte, either building values or only checking their form, and
 * never steps back. index_ counts the consumed bytes, which is also the 1-based column of the last
 * one, so a fault's column depends on whether the offending byte was consumed first. next_item
 * moves through a container's items, while skip_value checks a whole nested value by itself.
 * Levels entered through enter are counted in depth_ until leave.
 */
#include "worker/json_reader.h"

#include <fmt/format.h>

#include <vector>

namespace nuvra {

namespace {

constexpr int max_depth = 128;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Encodes c as UTF-8: the first byte carries the length mark and the top bits, each later byte
// 0x80 plus six bits. U+20AC takes the three-byte branch and gives E2 82 AC. Callers keep
// surrogates out, so the result is well formed.
void append_code_point(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::optional<char> JsonReader::skip_white_space() {
  while (index_ < text_.size()) {
    const char c = text_[index_];
    if (c != ' ' && c != '\n' && c != '\t' && c != '\r') return c;
    ++index_;
  }
  return std::nullopt;
}

JsonFault JsonReader::locate(JsonFault fault) const {
  if (!fault.column) fault.column = index_;
  return fault;
}

JsonResult<void> JsonReader::enter() {
  // Testing before counting lets 128 levels stand open and faults on the 129th, whose bracket is
  // still unconsumed and therefore is the column reported.
  if (depth_ == max_depth) return std::unexpected(fault_ahead("recursion limit exceeded"));
  ++depth_;
  return {};
}

// Copies unescaped runs in one piece: start marks where the current run begins, and read_escape
// appends resolved characters between runs.
JsonResult<std::string> JsonReader::read_string() {
  std::string out;
  std::size_t start = index_;
  while (true) {
    // The unsigned cast keeps UTF-8 bytes from 0x80 up out of the control range where char is
    // signed.
    while (index_ < text_.size() && text_[index_] != '"' && text_[index_] != '\\' &&
           static_cast<unsigned char>(text_[index_]) >= 0x20) {
      ++index_;
    }
    if (index_ == text_.size()) return std::unexpected(fault_here("EOF while parsing a string"));
    out.append(text_.substr(start, index_ - start));
    // The byte that ended the run is consumed before it is judged, so a control character is
    // reported at its own column.
    const char c = text_[index_++];
    if (c == '"') return out;
    if (c != '\\')
      return std::unexpected(fault_here("control character (\\u0000-\\u001F) found while parsing a string"));
    if (auto escaped = read_escape(out); !escaped) return std::unexpected(escaped.error());
    start = index_;
  }
}

JsonResult<void> JsonReader::read_escape(std::string& out) {
  if (index_ == text_.size()) return std::unexpected(fault_here("EOF while parsing a string"));
  switch (text_[index_++]) {
    case '"': out += '"'; break;
    case '\\': out += '\\'; break;
    case '/': out += '/'; break;
    case 'b': out += '\b'; break;
    case 'f': out += '\f'; break;
    case 'n': out += '\n'; break;
    case 'r': out += '\r'; break;
    case 't': out += '\t'; break;
    case 'u': return read_unicode_escape(out);
    default: return std::unexpected(fault_here("invalid escape"));
  }
  return {};
}

// After "\u": one code point, where a character beyond the BMP is written as a surrogate pair.
JsonResult<void> JsonReader::read_unicode_escape(std::string& out) {
  const auto high = read_hex_escape();
  if (!high) return std::unexpected(high.error());
  if (*high >= 0xDC00 && *high <= 0xDFFF)
    return std::unexpected(fault_here("lone leading surrogate in hex escape"));
  if (*high < 0xD800 || *high > 0xDBFF) {
    append_code_point(out, *high);
    return {};
  }
  for (const char expected : {'\\', 'u'}) {
    if (index_ == text_.size()) return std::unexpected(fault_here("EOF while parsing a string"));
    if (text_[index_++] != expected) return std::unexpected(fault_here("unexpected end of hex escape"));
  }
  const auto low = read_hex_escape();
  if (!low) return std::unexpected(low.error());
  if (*low < 0xDC00 || *low > 0xDFFF)
    return std::unexpected(fault_here("lone leading surrogate in hex escape"));
  // Each half gives ten bits: D83D and DE00 leave 0x3D and 0x200, which join to 0xF600, and adding
  // 0x10000 gives U+1F600.
  append_code_point(out, ((static_cast<std::uint32_t>(*high) - 0xD800) << 10 | (*low - 0xDC00)) + 0x10000);
  return {};
}

// Four hex digits, all consumed before they are checked.
JsonResult<std::uint16_t> JsonReader::read_hex_escape() {
  // With fewer than four bytes left the rest counts as consumed, so the fault lands on the last
  // byte of the text.
  if (text_.size() - index_ < 4) {
    index_ = text_.size();
    return std::unexpected(fault_here("EOF while parsing a string"));
  }
  int value = 0;
  bool valid = true;
  for (int i = 0; i < 4; ++i) {
    const int digit = hex_value(text_[index_++]);
    valid = valid && digit >= 0;
    // A bad digit counts as 0 to keep the sum non-negative; four digits reach 0xFFFF at most,
    // which fits the result.
    value = value * 16 + (digit < 0 ? 0 : digit);
  }
  if (!valid) return std::unexpected(fault_here("invalid escape"));
  return static_cast<std::uint16_t>(value);
}

// Like read_string without keeping the text: escapes are checked for form only, and a control
// character is reported at the byte before it.
JsonResult<void> JsonReader::skip_string() {
  while (true) {
    while (index_ < text_.size() && text_[index_] != '"' && text_[index_] != '\\' &&
           static_cast<unsigned char>(text_[index_]) >= 0x20) {
      ++index_;
    }
    if (index_ == text_.size()) return std::unexpected(fault_here("EOF while parsing a string"));
    if (text_[index_] == '"') {
      ++index_;
      return {};
    }
    if (text_[index_] != '\\') {
      return std::unexpected(fault_here("control character (\\u0000-\\u001F) found while parsing a string"));
    }
    ++index_;
    if (auto escaped = skip_escape(); !escaped) return escaped;
  }
}

JsonResult<void> JsonReader::skip_escape() {
  if (index_ == text_.size()) return std::unexpected(fault_here("EOF while parsing a string"));
  switch (text_[index_++]) {
    case '"':
    case '\\':
    case '/':
    case 'b':
    case 'f':
    case 'n':
    case 'r':
    case 't': return {};
    case 'u':
      if (auto hex = read_hex_escape(); !hex) return std::unexpected(hex.error());
      return {};
    default: return std::unexpected(fault_here("invalid escape"));
  }
}

// The rest of null, true or false after its first letter.
JsonResult<void> JsonReader::expect_word(std::string_view rest) {
  // A text that ends early and one that differs get separate faults: `nul` runs out of input,
  // while `nulx` fails at the x.
  for (const char expected : rest) {
    if (index_ == text_.size()) return std::unexpected(fault_here("EOF while parsing a value"));
    if (text_[index_++] != expected) return std::unexpected(fault_here("expected ident"));
  }
  return {};
}

// Without recursion: `open` holds the brackets of the arrays and objects entered so far.
JsonResult<void> JsonReader::skip_value() {
  // Each turn of the outer loop takes one scalar or one opening bracket; the inner loop then
  // closes whatever ends there and stops where the next value or key begins. Once the outermost
  // value is complete the method returns, leaving what follows it unread.
  std::vector<char> open;
  while (true) {
    const auto ahead = skip_white_space();
    if (!ahead) return std::unexpected(fault_ahead("EOF while parsing a value"));
    bool opened = false;
    // Starts out as success, so an opening bracket, which assigns nothing to it, passes the check
    // after the switch.
    JsonResult<void> scalar;
    switch (*ahead) {
      case 'n':
        advance();
        scalar = expect_word("ull");
        break;
      case 't':
        advance();
        scalar = expect_word("rue");
        break;
      case 'f':
        advance();
        scalar = expect_word("alse");
        break;
      case '-':
        advance();
        scalar = skip_number();
        break;
      case '"':
        advance();
        scalar = skip_string();
        break;
      case '[':
      case '{':
        if (auto entered = enter(); !entered) return entered;
        open.push_back(*ahead);
        advance();
        opened = true;
        break;
      default:
        if (!is_digit(*ahead)) return std::unexpected(fault_ahead("expected value"));
        scalar = skip_number();
    }
    if (!scalar) return scalar;
    if (open.empty()) return {};

    // After a value a comma or closing brackets may follow; right after an opening bracket only
    // its closing bracket or the first value.
    bool after_value = !opened;
    // Several containers may end in a row, as in `[[1]]`, so each closed one counts as a value of
    // its parent and the search goes on.
    while (true) {
      const char frame = open.back();
      const auto next = skip_white_space();
      if (!next)
        return std::unexpected(
            fault_ahead(frame == '[' ? "EOF while parsing a list" : "EOF while parsing an object"));
      // A comma straight after an opening bracket is not taken: `[,` goes on to fail as `expected
      // value`. In `[1,]` the comma is taken and the next turn gives that same fault at the
      // bracket, where next_item would say `trailing comma`.
      if (*next == ',' && after_value) {
        advance();
        break;
      }
      if ((*next == ']' && frame == '[') || (*next == '}' && frame == '{')) {
        advance();
        leave();
        open.pop_back();
        if (open.empty()) return {};
        after_value = true;
        continue;
      }
      if (after_value)
        return std::unexpected(fault_ahead(frame == '[' ? "expected `,` or `]`" : "expected `,` or `}`"));
      break;
    }
    // In an object the key and its colon are read here, so the next turn starts at a value, after
    // a comma as after the opening brace.
    if (open.back() == '{') {
      const auto quote = skip_white_space();
      if (!quote) return std::unexpected(fault_ahead("EOF while parsing an object"));
      if (*quote != '"') return std::unexpected(fault_ahead("key must be a string"));
      advance();
      if (auto key = skip_string(); !key) return key;
      if (auto colon = expect_colon(); !colon) return colon;
    }
  }
}

// White space must have been skipped already, since peek_or_nul looks at the very next byte.
// Scalars are consumed whole, so the column is their last byte; a container's bracket is left in
// place, so the column is the byte before it.
JsonFault JsonReader::wrong_type_ahead(std::string_view expected) {
  std::string found;
  const char ahead = peek_or_nul();
  switch (ahead) {
    case 'n':
    case 't':
    case 'f': {
      advance();
      const std::string_view word = ahead == 'n' ? "ull" : ahead == 't' ? "rue" : "alse";
      if (auto read = expect_word(word); !read) return read.error();
      found = ahead == 'n' ? "null" : ahead == 't' ? "boolean `true`" : "boolean `false`";
      break;
    }
    case '"': {
      advance();
      const auto text = read_string();
      if (!text) return text.error();
      found = "string \"" + *text + "\"";
      break;
    }
    case '[': found = "sequence"; break;
    case '{': found = "map"; break;
    default: {
      if (ahead != '-' && !is_digit(ahead)) return fault_ahead("expected value");
      if (ahead == '-') advance();
      const auto number = read_number(ahead != '-');
      if (!number) return number.error();
      found = describe_number(*number);
    }
  }
  return fault_here(fmt::format("invalid type: {}, expected {}", found, expected));
}

JsonResult<std::optional<std::string>> JsonReader::next_key(bool& first) {
  const auto more = next_item(first, '}', "an object");
  if (!more) return std::unexpected(more.error());
  if (!*more) return std::optional<std::string>();
  if (peek_or_nul() != '"') return std::unexpected(fault_ahead("key must be a string"));
  advance();
  auto key = read_string();
  if (!key) return std::unexpected(key.error());
  return std::optional<std::string>(std::move(*key));
}

JsonResult<void> JsonReader::expect_colon() {
  const auto ahead = skip_white_space();
  if (!ahead) return std::unexpected(fault_ahead("EOF while parsing an object"));
  if (*ahead != ':') return std::unexpected(fault_ahead("expected `:`"));
  advance();
  return {};
}

JsonResult<bool> JsonReader::next_element(bool& first) { return next_item(first, ']', "a list"); }

JsonResult<bool> JsonReader::next_item(bool& first, char closing, std::string_view container) {
  auto ahead = skip_white_space();
  if (!ahead) return std::unexpected(fault_ahead(fmt::format("EOF while parsing {}", container)));
  // Tested before the comma, so an empty container and the end after the last item both answer
  // false without a fault.
  if (*ahead == closing) return false;
  // A leading comma is no separator: with first set, `[,` answers true and the comma stays in
  // place as the start of the item.
  if (*ahead == ',' && !first) {
    advance();
    ahead = skip_white_space();
  } else if (first) {
    first = false;
  } else {
    return std::unexpected(fault_ahead(fmt::format("expected `,` or `{}`", closing)));
  }
  if (!ahead) return std::unexpected(fault_ahead("EOF while parsing a value"));
  if (*ahead == closing) return std::unexpected(fault_ahead("trailing comma"));
  return true;
}

JsonResult<void> JsonReader::finish_object() {
  const auto ahead = skip_white_space();
  if (!ahead) return std::unexpected(fault_ahead("EOF while parsing an object"));
  if (*ahead == '}') {
    advance();
    return {};
  }
  return std::unexpected(fault_ahead(*ahead == ',' ? "trailing comma" : "trailing characters"));
}

JsonResult<void> JsonReader::finish_array() {
  const auto ahead = skip_white_space();
  if (!ahead) return std::unexpected(fault_ahead("EOF while parsing a list"));
  if (*ahead == ']') {
    advance();
    return {};
  }
  if (*ahead == ',') {
    advance();
    // What follows the comma decides the wording: `,]` is a trailing comma, while `,2` or the end
    // of the text gives `trailing characters`. finish_object does not look past the comma.
    const auto after = skip_white_space();
    return std::unexpected(fault_ahead(after == ']' ? "trailing comma" : "trailing characters"));
  }
  return std::unexpected(fault_ahead("trailing characters"));
}

JsonResult<void> JsonReader::finish() {
  if (skip_white_space()) return std::unexpected(fault_ahead("trailing characters"));
  return {};
}

}  // namespace nuvra
