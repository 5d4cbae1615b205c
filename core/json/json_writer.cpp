#include "core/json/json_writer.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/json/json_path.h"
#include "core/text/utf8.h"

namespace nuvra {
namespace {

using Json = nlohmann::ordered_json;

std::optional<JsonError> unwritable(const std::string& path, std::string message) {
  return JsonError{JsonErrorKind::Unwritable, path, std::nullopt, std::move(message)};
}

// The library would silently write null for NaN or an infinity, which the strict reader then refuses:
// one such value would make a whole store unreadable. So every value is checked before it is written.
// `path` is the value's path, restored on return.
std::optional<JsonError> find_unwritable(const Json& value, std::string& path) {
  switch (value.type()) {
    case Json::value_t::object:
      for (const auto& [key, member] : value.get_ref<const Json::object_t&>()) {
        const std::size_t length = path.size();
        append_json_path_key(path, key);
        if (auto error = find_unwritable(member, path)) return error;
        path.resize(length);
      }
      return std::nullopt;
    case Json::value_t::array: {
      std::size_t index = 0;
      for (const Json& element : value) {
        const std::size_t length = path.size();
        append_json_path_index(path, index++);
        if (auto error = find_unwritable(element, path)) return error;
        path.resize(length);
      }
      return std::nullopt;
    }
    case Json::value_t::number_float:
      if (!std::isfinite(value.get<double>())) return unwritable(path, "number is not finite");
      return std::nullopt;
    case Json::value_t::binary: return unwritable(path, "binary data has no JSON form");
    case Json::value_t::discarded: return unwritable(path, "a discarded value has no JSON form");
    case Json::value_t::null:
    case Json::value_t::string:
    case Json::value_t::boolean:
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return std::nullopt;
  }
  return std::nullopt;
}

[[nodiscard]] std::expected<std::string, JsonError> write_checked(const Json& value, int indent) {
  std::string path;
  if (auto error = find_unwritable(value, path)) return std::unexpected(std::move(*error));
  // Text that is not valid UTF-8 (it can come from outside: the speech engine, the clipboard) is
  // written with U+FFFD in place of each bad sequence. Refusing it instead would make the store
  // unsavable for as long as the record holds it, and every later change would be lost.
  return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

// Whether any of the eight bytes is a control character, '"' or '\\' (the classic test for a zero
// byte, on the bytes themselves and on their differences from '"' and '\\'). Bytes from 0x80 up
// need none.
bool needs_escape_in_eight_bytes(const char* bytes) {
  constexpr std::uint64_t ones = 0x0101010101010101;
  constexpr std::uint64_t high_bits = 0x8080808080808080;
  std::uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  const auto has_zero_byte = [](std::uint64_t value) { return (value - ones) & ~value & high_bits; };
  const std::uint64_t control = (word - 0x20 * ones) & ~word & high_bits;
  return (control | has_zero_byte(word ^ ('"' * ones)) | has_zero_byte(word ^ ('\\' * ones))) != 0;
}

}  // namespace

std::expected<std::string, JsonError> write_json_pretty(const nlohmann::ordered_json& value) {
  return write_checked(value, 2);
}

void append_json_string(std::string& out, std::string_view text) {
  if (!is_well_formed_utf8(text)) {
    // Rare enough to leave to the library, whose replacement of ill-formed bytes the forms above use.
    out += Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
    return;
  }
  constexpr char hex_digits[] = "0123456789abcdef";
  out += '"';
  std::size_t plain_from = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Stored texts run to megabytes: eight bytes at a time while none needs an escape.
    while (text.size() - i >= 8 && !needs_escape_in_eight_bytes(text.data() + i)) i += 8;
    if (i == text.size()) break;
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte != '"' && byte != '\\') continue;
    out.append(text, plain_from, i - plain_from);
    plain_from = i + 1;
    switch (byte) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      default:
        out += "\\u00";
        out += hex_digits[byte >> 4];
        out += hex_digits[byte & 0xF];
    }
  }
  out.append(text, plain_from);
  out += '"';
}

std::expected<std::string, JsonError> write_json_compact(const nlohmann::ordered_json& value) {
  return write_checked(value, -1);
}

}  // namespace nuvra
