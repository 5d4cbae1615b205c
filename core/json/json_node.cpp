#include "core/json/json_node.h"

#include <cstdint>
#include <utility>

#include "core/json/json_path.h"

namespace nuvra {
namespace {

// How a message shows a value: null, true, 12, 1.5, "text" (quoted and cut short), an object, an
// array. Parsed text gives a signed integer only after a minus sign, so a signed zero was "-0".
std::string describe_json_value(const nlohmann::json& value) {
  if (value.is_object()) return "an object";
  if (value.is_array()) return "an array";
  if (value.is_string()) return quote_json_text(value.get_ref<const std::string&>(), 40);
  if (value.type() == nlohmann::json::value_t::number_integer && value.get<std::int64_t>() == 0) return "-0";
  return value.dump();
}

}  // namespace

std::string JsonNode::path() const {
  std::string path;
  append_path(path);
  return path;
}

std::string JsonNode::member_path(std::string_view key) const {
  std::string path = this->path();
  append_json_path_key(path, key);
  return path;
}

void JsonNode::append_path(std::string& path) const {
  if (parent_ == nullptr) return;
  parent_->append_path(path);
  if (parent_->value().is_array()) {
    append_json_path_index(path, index_);
  } else {
    append_json_path_key(path, key_);
  }
}

JsonError JsonNode::error(JsonErrorKind kind, std::string message) const {
  return JsonError{kind, path(), std::nullopt, std::move(message)};
}

JsonError JsonNode::type_error(std::string_view expected, JsonErrorKind kind) const {
  return error(kind, "expected " + std::string(expected) + ", found " + describe_json_value(value()));
}

}  // namespace nuvra
