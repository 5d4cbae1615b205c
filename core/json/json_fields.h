#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/json/json_error.h"
#include "core/json/json_node.h"
#include "core/json/strict_json.h"

namespace nuvra {

// Typed reading of parsed JSON, field by field. A value reader is anything callable as
//   std::expected<T, JsonError> read(const JsonNode& node)
// such as the readers below, read_enum (json_enum.h), a combinator (read_array_of, read_map_of) or
// a store's own record reader. A record reader goes through its object with JsonRecordReader:
//
//   std::expected<TaskItem, JsonError> read_task_item(const JsonNode& node) {
//     JsonRecordReader fields(node);
//     TaskItem item;
//     item.id = fields.required("id", read_u64);
//     item.due_ts = fields.optional("due_ts", read_u64);
//     item.acknowledged = fields.defaulted("acknowledged", read_bool, false);
//     item.recurrence = fields.optional("recurrence", read_enum(recurrence_json_names));
//     return fields.finish(std::move(item));
//   }
//
// and the store's deserializer is read_json_text(text, read_task_store).
template <class Read>
using JsonReadValue = typename std::invoke_result_t<Read&, const JsonNode&>::value_type;

// Integers are read only from numbers written as plain digits: a sign (even "-0"), a fraction or an
// exponent is an error, and so is a value beyond the field's width.
[[nodiscard]] std::expected<std::uint64_t, JsonError> read_u64(const JsonNode& node);
[[nodiscard]] std::expected<std::uint32_t, JsonError> read_u32(const JsonNode& node);
// A signed field also takes a leading minus sign.
[[nodiscard]] std::expected<std::int64_t, JsonError> read_i64(const JsonNode& node);
[[nodiscard]] std::expected<bool, JsonError> read_bool(const JsonNode& node);
[[nodiscard]] std::expected<std::string, JsonError> read_string(const JsonNode& node);

// An array whose every element the element reader takes; null is no array.
template <class Read>
auto read_array_of(Read read_element) {
  return [read_element](const JsonNode& node) -> std::expected<std::vector<JsonReadValue<Read>>, JsonError> {
    if (!node.value().is_array()) return std::unexpected(node.type_error("an array"));
    std::vector<JsonReadValue<Read>> items;
    items.reserve(node.value().size());
    std::size_t index = 0;
    for (const nlohmann::json& value : node.value()) {
      auto item = read_element(node.element(index++, value));
      if (!item) return std::unexpected(std::move(item.error()));
      items.push_back(std::move(*item));
    }
    return items;
  };
}

// An object used as a map from any text to values that the value reader takes. Whether a repeated
// key is an error or keeps its last value was settled by the parse (StrictJsonOptions).
template <class Read>
auto read_map_of(Read read_value) {
  return [read_value](
             const JsonNode& node) -> std::expected<std::map<std::string, JsonReadValue<Read>>, JsonError> {
    if (!node.value().is_object()) return std::unexpected(node.type_error("an object"));
    std::map<std::string, JsonReadValue<Read>> entries;
    for (const auto& [key, value] : node.value().get_ref<const nlohmann::json::object_t&>()) {
      auto entry = read_value(node.member(key, value));
      if (!entry) return std::unexpected(std::move(entry.error()));
      entries.emplace_hint(entries.end(), key, std::move(*entry));
    }
    return entries;
  };
}

// Reads the members of one record object. Each call reads one declared key; keys the record does
// not declare are never looked at, so they are skipped. The first error sticks: later calls read
// nothing and give a default value, and finish() hands the error back instead of the record.
class JsonRecordReader {
 public:
  // A value that is not an object is the first error.
  explicit JsonRecordReader(const JsonNode& node);
  JsonRecordReader(const JsonRecordReader&) = delete;
  JsonRecordReader& operator=(const JsonRecordReader&) = delete;

  // The key must be present; null is read like any other value, so a reader refuses it.
  template <class Read>
  JsonReadValue<Read> required(std::string_view key, Read read) {
    const nlohmann::json* value = find(key);
    if (value == nullptr) {
      if (!error_) {
        error_ = JsonError{JsonErrorKind::MissingField, node_.member_path(key), {}, "missing required field"};
      }
      return {};
    }
    return take(node_.member(key, *value), read);
  }

  // An absent key gives the fallback; null is read like any other value, so a reader refuses it.
  template <class Read>
  JsonReadValue<Read> defaulted(std::string_view key, Read read, JsonReadValue<Read> fallback) {
    const nlohmann::json* value = find(key);
    if (value == nullptr) return fallback;
    return take(node_.member(key, *value), read);
  }

  // An absent key and null both give no value. A field whose null means its default reads as
  // optional(...).value_or(default).
  template <class Read>
  std::optional<JsonReadValue<Read>> optional(std::string_view key, Read read) {
    const nlohmann::json* value = find(key);
    if (value == nullptr || value->is_null()) return std::nullopt;
    return take(node_.member(key, *value), read);
  }

  // The record, or the first error met while reading it.
  template <class T>
  [[nodiscard]] std::expected<T, JsonError> finish(T record) {
    if (error_) return std::unexpected(std::move(*error_));
    return record;
  }

 private:
  // nullptr when the key is absent or an error has already been met.
  const nlohmann::json* find(std::string_view key) const;

  template <class Read>
  JsonReadValue<Read> take(const JsonNode& member, Read& read) {
    auto result = read(member);
    if (!result) {
      error_ = std::move(result.error());
      return {};
    }
    return std::move(*result);
  }

  JsonNode node_;
  std::optional<JsonError> error_;
};

// Parses the text strictly and reads its top-level value: a store's deserializer.
template <class Read>
[[nodiscard]] std::expected<JsonReadValue<Read>, JsonError> read_json_text(
    std::string_view text, Read read, const StrictJsonOptions& options = {}) {
  auto document = parse_strict_json(text, options);
  if (!document) return std::unexpected(std::move(document.error()));
  return read(JsonNode(*document));
}

}  // namespace nuvra
