/*
 * Turns one request line into a WorkerRequest by recursive descent over a single JsonReader.
 * read_worker_request starts a RequestParser, read_record chooses between the array and the object
 * form of a record, and the smaller readers fill the fields. A fault stops the reading and travels
 * up as a return value. It may start without a column; the record or list around it then has it
 * located after trying the closing bracket, and read_worker_request makes the final text.
 */
#include "worker/request_reader.h"

#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "worker/json_reader.h"

namespace nuvra {

namespace {

// The order matters twice: it is the order of the values in the array form, and read_request_field
// chooses its target by these indexes, where 0 is messages and 3 is max_tokens.
constexpr std::array<std::string_view, 5> request_fields = {"messages", "system", "user", "max_tokens",
                                                            "purpose"};
constexpr std::array<std::string_view, 2> message_fields = {"role", "content"};
// The protocol's name of a chat message in its fault texts: the texts are part of the wire and keep
// it whatever our own type is called.
constexpr std::string_view message_record = "struct Msg";

// A key that is not in the list gives nullopt, which the callers take as a value to skip and not
// as a fault.
template <std::size_t N>
std::optional<std::size_t> field_index(const std::array<std::string_view, N>& fields, std::string_view key) {
  for (std::size_t i = 0; i < N; ++i) {
    if (fields[i] == key) return i;
  }
  return std::nullopt;
}

// The column is left empty on purpose: read_record fills it in through locate() once the closing
// bracket has been tried.
JsonFault duplicate_field(std::string_view name) {
  return {fmt::format("duplicate field `{}`", name), std::nullopt};
}

class RequestParser {
 public:
  explicit RequestParser(std::string_view text) : json_(text) {}

  [[nodiscard]] JsonResult<WorkerRequest> read() {
    // The two closures let read_record serve both record types; just one of them runs, depending
    // on the opening bracket.
    auto request = read_record<WorkerRequest>(
        "struct Request", [this] { return request_in_order(); }, [this] { return request_by_key(); });
    if (!request) return request;
    // Runs after the record is complete, so a request whose fields were all read can still be
    // turned down for what finish() finds.
    if (auto end = json_.finish(); !end) return std::unexpected(end.error());
    return request;
  }

 private:
  // A record given as an array of its values or as an object. The closing bracket is read even
  // when the record itself failed: a fault without a column then takes the column after it.
  template <typename T, typename InOrder, typename ByKey>
  [[nodiscard]] JsonResult<T> read_record(std::string_view expected, InOrder in_order, ByKey by_key) {
    const auto ahead = json_.skip_white_space();
    if (!ahead) return std::unexpected(json_.fault_ahead("EOF while parsing a value"));
    if (*ahead != '[' && *ahead != '{') return std::unexpected(json_.wrong_type_ahead(expected));
    if (auto entered = json_.enter(); !entered) return std::unexpected(entered.error());
    // Steps over the opening bracket, so both closures start at the first value or key. leave()
    // below pairs with enter() whether or not the body succeeded.
    json_.advance();
    JsonResult<T> record = *ahead == '[' ? in_order() : by_key();
    json_.leave();
    const auto closed = *ahead == '[' ? json_.finish_array() : json_.finish_object();
    // A fault in the body wins over one at the closing bracket, which is reported only when the
    // body itself was read without a fault.
    if (!record) return std::unexpected(json_.locate(std::move(record.error())));
    if (!closed) return std::unexpected(closed.error());
    return record;
  }

  // Matches values by position and reads five at most. A sixth is left unread, for finish_array()
  // in read_record to deal with.
  [[nodiscard]] JsonResult<WorkerRequest> request_in_order() {
    WorkerRequest request;
    bool first = true;
    // Missing trailing values keep their defaults.
    for (std::size_t field = 0; field < request_fields.size(); ++field) {
      const auto more = json_.next_element(first);
      if (!more) return std::unexpected(more.error());
      if (!*more) break;
      if (auto read = read_request_field(field, request); !read) return std::unexpected(read.error());
    }
    return request;
  }

  // Keys may come in any order and none is required, so {} gives a request made of the defaults.
  [[nodiscard]] JsonResult<WorkerRequest> request_by_key() {
    WorkerRequest request;
    std::array<bool, request_fields.size()> seen{};
    bool first = true;
    while (true) {
      const auto key = json_.next_key(first);
      if (!key) return std::unexpected(key.error());
      if (!*key) return request;
      const auto field = field_index(request_fields, **key);
      // Tested before the colon and the value are read, so a repeated key is reported even if what
      // follows it is malformed. Unknown keys have no slot in `seen` and may repeat.
      if (field && seen[*field]) return std::unexpected(duplicate_field(request_fields[*field]));
      if (auto colon = json_.expect_colon(); !colon) return std::unexpected(colon.error());
      const auto read = field ? read_request_field(*field, request) : json_.skip_value();
      if (!read) return std::unexpected(read.error());
      if (field) seen[*field] = true;
    }
  }

  // Index 0 is a list, 3 is a number and the rest are strings. Purpose is what remains when the
  // other tests fail, so a new entry in request_fields needs its own branch here, or its value
  // would end up in purpose.
  [[nodiscard]] JsonResult<void> read_request_field(std::size_t field, WorkerRequest& request) {
    if (field == 0) return assign(request.messages, read_messages());
    if (field == 3) return assign(request.max_tokens, read_i32());
    return assign(field == 1 ? request.system : field == 2 ? request.user : request.purpose, read_string());
  }

  // Moves a value into its field, or passes the fault on and leaves the field as it was.
  template <typename T>
  [[nodiscard]] static JsonResult<void> assign(T& target, JsonResult<T> value) {
    if (!value) return std::unexpected(std::move(value.error()));
    target = std::move(*value);
    return {};
  }

  [[nodiscard]] JsonResult<std::vector<ChatMessage>> read_messages() {
    const auto ahead = json_.skip_white_space();
    if (!ahead) return std::unexpected(json_.fault_ahead("EOF while parsing a value"));
    if (*ahead != '[') return std::unexpected(json_.wrong_type_ahead("a sequence"));
    if (auto entered = json_.enter(); !entered) return std::unexpected(entered.error());
    json_.advance();
    // This result also carries a fault out of the loop. The loop breaks instead of returning, so
    // that leave() and finish_array() still run and a fault without a column can be located after
    // the bracket.
    JsonResult<std::vector<ChatMessage>> messages = std::vector<ChatMessage>();
    bool first = true;
    while (true) {
      const auto more = json_.next_element(first);
      if (!more) {
        messages = std::unexpected(more.error());
        break;
      }
      if (!*more) break;
      // The form is chosen anew for each message, so ["user","hi"] and
      // {"role":"user","content":"hi"} may stand in the same list.
      auto message = read_record<ChatMessage>(
          message_record, [this] { return message_in_order(); }, [this] { return message_by_key(); });
      if (!message) {
        messages = std::unexpected(std::move(message.error()));
        break;
      }
      messages->push_back(std::move(*message));
    }
    json_.leave();
    const auto closed = json_.finish_array();
    // As in read_record, a fault inside the list comes before one at its end.
    if (!messages) return std::unexpected(json_.locate(std::move(messages.error())));
    if (!closed) return std::unexpected(closed.error());
    return messages;
  }

  // Unlike a request, a message in array form must have both values.
  [[nodiscard]] JsonResult<ChatMessage> message_in_order() {
    ChatMessage message;
    bool first = true;
    for (std::size_t field = 0; field < message_fields.size(); ++field) {
      const auto more = json_.next_element(first);
      if (!more) return std::unexpected(more.error());
      if (!*more) {
        // The index equals the number of values read so far: ["user"] stops at index 1 and gives
        // "invalid length 1, expected struct Msg with 2 elements".
        return std::unexpected(
            JsonFault{fmt::format("invalid length {}, expected {} with 2 elements", field, message_record),
                      std::nullopt});
      }
      if (auto read = assign(field == 0 ? message.role : message.content, read_string()); !read) {
        return std::unexpected(read.error());
      }
    }
    return message;
  }

  // Unknown keys are skipped as in a request, but role and content must both be present by the
  // time the object ends.
  [[nodiscard]] JsonResult<ChatMessage> message_by_key() {
    ChatMessage message;
    std::array<bool, message_fields.size()> seen{};
    bool first = true;
    while (true) {
      const auto key = json_.next_key(first);
      if (!key) return std::unexpected(key.error());
      if (!*key) break;
      const auto field = field_index(message_fields, **key);
      if (field && seen[*field]) return std::unexpected(duplicate_field(message_fields[*field]));
      if (auto colon = json_.expect_colon(); !colon) return std::unexpected(colon.error());
      const auto read =
          field ? assign(*field == 0 ? message.role : message.content, read_string()) : json_.skip_value();
      if (!read) return std::unexpected(read.error());
      if (field) seen[*field] = true;
    }
    // Goes through the fields in their listed order, so {} is reported as lacking role although
    // content is absent too.
    for (std::size_t field = 0; field < message_fields.size(); ++field) {
      if (!seen[field])
        return std::unexpected(
            JsonFault{fmt::format("missing field `{}`", message_fields[field]), std::nullopt});
    }
    return message;
  }

  [[nodiscard]] JsonResult<std::string> read_string() {
    const auto ahead = json_.skip_white_space();
    if (!ahead) return std::unexpected(json_.fault_ahead("EOF while parsing a value"));
    if (*ahead != '"') return std::unexpected(json_.wrong_type_ahead("a string"));
    // Steps over the opening quote before the reader takes the contents.
    json_.advance();
    return json_.read_string();
  }

  // A signed 32-bit integer literal; a fraction or an exponent makes it a float, which is a type
  // fault, and an integer outside the range a value fault.
  [[nodiscard]] JsonResult<std::int32_t> read_i32() {
    const auto ahead = json_.skip_white_space();
    if (!ahead) return std::unexpected(json_.fault_ahead("EOF while parsing a value"));
    if (*ahead != '-' && (*ahead < '0' || *ahead > '9'))
      return std::unexpected(json_.wrong_type_ahead("i32"));
    // The sign is consumed here, and read_number learns from its argument whether there was one.
    if (*ahead == '-') json_.advance();
    const auto number = json_.read_number(*ahead != '-');
    if (!number) return std::unexpected(number.error());
    constexpr auto min = std::numeric_limits<std::int32_t>::min();
    constexpr auto max = std::numeric_limits<std::int32_t>::max();
    // An integer outside the range breaks out of the switch to the value fault at the end:
    // 2147483647 is returned, while an unsigned 2147483648 is not. The limit is widened to 64 bits
    // for the comparison, so the value is narrowed only once it is known to fit.
    switch (number->kind) {
      case JsonNumber::Kind::Unsigned:
        if (number->unsigned_value <= static_cast<std::uint64_t>(max))
          return static_cast<std::int32_t>(number->unsigned_value);
        break;
      case JsonNumber::Kind::Signed:
        if (number->signed_value >= min && number->signed_value <= max)
          return static_cast<std::int32_t>(number->signed_value);
        break;
      case JsonNumber::Kind::Float:
        // A float is turned down for its type whatever its value, so 1.0 fails as well.
        return std::unexpected(
            json_.fault_here(fmt::format("invalid type: {}, expected i32", describe_number(*number))));
    }
    return std::unexpected(
        json_.fault_here(fmt::format("invalid value: {}, expected i32", describe_number(*number))));
  }

  // Shared by all the methods, so each one carries on where the previous one stopped. A parser
  // therefore reads one line and is then used up.
  JsonReader json_;
};

}  // namespace

std::expected<WorkerRequest, std::string> read_worker_request(std::string_view line) {
  RequestParser parser(line);
  auto request = parser.read();
  if (!request) {
    // The line number is fixed because a request is a single line. A fault that still has no
    // column is reported at column 0.
    return std::unexpected(fmt::format("bad request: {} at line 1 column {}", request.error().description,
                                       request.error().column.value_or(0)));
  }
  return std::move(*request);
}

}  // namespace nuvra
