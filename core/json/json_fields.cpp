/*
 * Checks a node's JSON type before taking its value out, because nlohmann's own get converts
 * between number types instead of refusing. A mismatch becomes an error that carries the node's
 * path. The record reader keeps its first error in a member that each key lookup consults, so one
 * failure turns the lookups after it into misses.
 */
#include "core/json/json_fields.h"

#include <limits>

namespace nuvra {
namespace {

// nlohmann gives digits alone an unsigned type and a leading minus a signed one; a fraction, an
// exponent or digits beyond 64 bits come as a float.
[[nodiscard]] std::expected<std::uint64_t, JsonError> read_unsigned(const JsonNode& node, std::uint64_t max,
                                                                    std::string_view expected) {
  const nlohmann::json& value = node.value();
  if (!value.is_number()) return std::unexpected(node.type_error(expected));
  // The type test has to come first: get would turn -1 into 18446744073709551615, which read_u64's
  // limit lets through.
  if (!value.is_number_unsigned() || value.get<std::uint64_t>() > max) {
    return std::unexpected(node.type_error(expected, JsonErrorKind::InvalidNumber));
  }
  return value.get<std::uint64_t>();
}

}  // namespace

std::expected<std::uint64_t, JsonError> read_u64(const JsonNode& node) {
  return read_unsigned(node, std::numeric_limits<std::uint64_t>::max(), "a non-negative whole number");
}

std::expected<std::uint32_t, JsonError> read_u32(const JsonNode& node) {
  const auto value = read_unsigned(node, std::numeric_limits<std::uint32_t>::max(),
                                   "a non-negative whole number up to 4294967295");
  if (!value) return std::unexpected(value.error());
  // The limit passed above makes this narrowing lossless.
  return static_cast<std::uint32_t>(*value);
}

std::expected<std::int64_t, JsonError> read_i64(const JsonNode& node) {
  constexpr std::string_view expected = "a whole number from -9223372036854775808 to 9223372036854775807";
  const nlohmann::json& value = node.value();
  if (!value.is_number()) return std::unexpected(node.type_error(expected));
  // An unsigned value needs the range check, since 9223372036854775808 would come out of get as a
  // negative number. Otherwise the number is signed, which always fits, or a float, which is
  // refused even when it is whole, like 1.0.
  const bool fits = value.is_number_unsigned()
                        ? value.get<std::uint64_t>() <= std::numeric_limits<std::int64_t>::max()
                        : value.is_number_integer();
  if (!fits) return std::unexpected(node.type_error(expected, JsonErrorKind::InvalidNumber));
  return value.get<std::int64_t>();
}

std::expected<bool, JsonError> read_bool(const JsonNode& node) {
  if (!node.value().is_boolean()) return std::unexpected(node.type_error("true or false"));
  return node.value().get<bool>();
}

std::expected<std::string, JsonError> read_string(const JsonNode& node) {
  if (!node.value().is_string()) return std::unexpected(node.type_error("a string"));
  return node.value().get<std::string>();
}

JsonRecordReader::JsonRecordReader(const JsonNode& node) : node_(node) {
  if (!node.value().is_object()) error_ = node.type_error("an object");
}

const nlohmann::json* JsonRecordReader::find(std::string_view key) const {
  // This also protects get_ref below, which throws on a value that is not an object: the
  // constructor has already set the error in that case.
  if (error_) return nullptr;
  const auto& object = node_.value().get_ref<const nlohmann::json::object_t&>();
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &found->second;
}

}  // namespace nuvra
