#include "core/json/strict_json.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "core/json/json_path.h"

namespace nuvra {
namespace {

using Json = nlohmann::json;

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

// The library words its errors as "[json.exception.parse_error.101] parse error at line 1, column 4:
// syntax error while parsing value - invalid literal; last read: 'tru'". The location is ours to give
// (byte offset and path), and the echo of the token goes: inside a string it is the user's text.
std::string library_message(const Json::exception& error, const std::string& last_token) {
  std::string_view what = error.what();
  if (const auto colon = what.find(": "); colon != std::string_view::npos) {
    what.remove_prefix(colon + 2);
  } else if (const auto bracket = what.find("] "); bracket != std::string_view::npos) {
    what.remove_prefix(bracket + 2);
  }
  std::string message(what);
  const std::string echo = "; last read: '" + last_token + "'";
  if (const auto at = message.find(echo); at != std::string::npos) message.erase(at, echo.size());
  return message;
}

// Builds the document from nlohmann's SAX events, which (unlike its own DOM builder) let us see a
// repeated key and know where in the document every event happens.
class StrictDomBuilder {
 public:
  explicit StrictDomBuilder(const StrictJsonOptions& options) : options_(options) {}

  bool null() { return add(Json(nullptr)); }
  bool boolean(bool value) { return add(Json(value)); }
  bool number_integer(Json::number_integer_t value) { return add(Json(value)); }
  bool number_unsigned(Json::number_unsigned_t value) { return add(Json(value)); }
  bool number_float(Json::number_float_t value, const Json::string_t& /*lexeme*/) { return add(Json(value)); }
  bool string(Json::string_t& value) { return add(Json(std::move(value))); }
  // Only the binary formats produce these; JSON text cannot.
  bool binary(Json::binary_t& /*value*/) { return fail(JsonErrorKind::Syntax, "binary value"); }

  bool start_object(std::size_t /*size*/) { return open(Json::value_t::object); }
  bool start_array(std::size_t /*size*/) { return open(Json::value_t::array); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  bool key(Json::string_t& key) {
    Frame& frame = frames_.back();
    if (!frame.last_key_wins && frame.container->contains(key)) {
      return fail(JsonErrorKind::DuplicateKey, fmt::format("duplicate key {}", quote_json_text(key)));
    }
    frame.key = std::move(key);
    frame.reading_value = true;
    return true;
  }

  bool parse_error(std::size_t position, const std::string& last_token, const Json::exception& error) {
    // position counts the bytes read, the offending one included.
    error_ = JsonError{JsonErrorKind::Syntax, current_path(), position == 0 ? 0 : position - 1,
                       library_message(error, last_token)};
    return false;
  }

  Json take_root() { return std::move(root_); }
  JsonError take_error() { return std::move(*error_); }

 private:
  struct Frame {
    Json* container;
    std::string key;             // objects: the key whose value is being read
    bool reading_value = false;  // objects: key seen, its value not complete
    bool last_key_wins = false;
  };

  bool add(Json&& value) {
    place(std::move(value));
    value_done();
    return true;
  }

  // Pointers into the document stay valid while their frame is open: an array only grows after the
  // container at its end has been closed, and map nodes never move.
  Json* place(Json&& value) {
    if (frames_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Frame& frame = frames_.back();
    if (frame.container->is_array()) {
      auto& array = frame.container->get_ref<Json::array_t&>();
      array.push_back(std::move(value));
      return &array.back();
    }
    // The key is new, or repeated in an object where the last value wins.
    Json& slot = (*frame.container)[frame.key];
    slot = std::move(value);
    return &slot;
  }

  void value_done() {
    if (!frames_.empty()) frames_.back().reading_value = false;
  }

  bool open(Json::value_t type) {
    if (frames_.size() == max_json_depth) {
      return fail(JsonErrorKind::TooDeep,
                  fmt::format("arrays and objects nested deeper than {} levels", max_json_depth));
    }
    const bool last_key_wins = type == Json::value_t::object && in_last_key_wins_object();
    Json* container = place(Json(type));
    frames_.push_back(Frame{container, {}, false, last_key_wins});
    return true;
  }

  bool close() {
    frames_.pop_back();
    value_done();
    return true;
  }

  // Whether the object about to open sits at one of the options' paths.
  bool in_last_key_wins_object() const {
    if (options_.last_key_wins.empty()) return false;
    std::string pattern;
    for (const Frame& frame : frames_) {
      if (frame.container->is_array()) {
        pattern += "[*]";
      } else {
        append_json_path_key(pattern, frame.key);
      }
    }
    return std::ranges::find(options_.last_key_wins, pattern) != options_.last_key_wins.end();
  }

  // The path of the value being read: the innermost array's next element, the innermost object's
  // current member, or the object itself between members.
  std::string current_path() const {
    std::string path;
    for (std::size_t i = 0; i < frames_.size(); ++i) {
      const Frame& frame = frames_[i];
      if (frame.container->is_array()) {
        const std::size_t size = frame.container->size();
        append_json_path_index(path, i + 1 == frames_.size() ? size : size - 1);
      } else if (frame.reading_value) {
        append_json_path_key(path, frame.key);
      }
    }
    return path;
  }

  bool fail(JsonErrorKind kind, std::string message) {
    error_ = JsonError{kind, current_path(), std::nullopt, std::move(message)};
    return false;
  }

  const StrictJsonOptions& options_;
  Json root_;
  std::vector<Frame> frames_;
  std::optional<JsonError> error_;
};

}  // namespace

std::expected<nlohmann::json, JsonError> parse_strict_json(std::string_view text,
                                                           const StrictJsonOptions& options) {
  // The library would skip a byte-order mark; our files never carry one.
  if (text.starts_with(byte_order_mark)) {
    return std::unexpected(
        JsonError{JsonErrorKind::ByteOrderMark, {}, 0, "a UTF-8 byte-order mark is not allowed"});
  }
  StrictDomBuilder builder(options);
  if (!Json::sax_parse(text.begin(), text.end(), &builder)) return std::unexpected(builder.take_error());
  // The library takes a NUL byte between tokens for the end of the input. Raw NUL cannot sit inside
  // a value that parsed, so one here follows the value.
  if (const auto nul = text.find('\0'); nul != std::string_view::npos) {
    return std::unexpected(JsonError{JsonErrorKind::Syntax, {}, nul, "NUL byte after the value"});
  }
  return builder.take_root();
}

}  // namespace nuvra
