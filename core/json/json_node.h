#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "core/json/json_error.h"

namespace nuvra {

// A value inside a parsed document and the way to it, so that a reader's errors name the field:
// "items[3].due_ts: ...". Nodes are views: a node refers to its value and to its parent node and
// must not outlive either. Readers make child nodes on their own stack as they descend.
class JsonNode {
 public:
  explicit JsonNode(const nlohmann::json& root) : value_(&root) {}

  const nlohmann::json& value() const { return *value_; }

  JsonNode member(std::string_view key, const nlohmann::json& value) const {
    return JsonNode(value, this, key, 0);
  }
  JsonNode element(std::size_t index, const nlohmann::json& value) const {
    return JsonNode(value, this, {}, index);
  }

  // "" for the top level.
  std::string path() const;
  // The path of a member this object lacks.
  std::string member_path(std::string_view key) const;

  // An error about this node's value.
  JsonError error(JsonErrorKind kind, std::string message) const;
  // The value is not of the kind expected: "expected <expected>, found <what the value is>".
  JsonError type_error(std::string_view expected, JsonErrorKind kind = JsonErrorKind::WrongType) const;

 private:
  JsonNode(const nlohmann::json& value, const JsonNode* parent, std::string_view key, std::size_t index)
      : value_(&value), parent_(parent), key_(key), index_(index) {}

  void append_path(std::string& path) const;

  const nlohmann::json* value_;
  const JsonNode* parent_ = nullptr;
  std::string_view key_;   // set when the parent is an object
  std::size_t index_ = 0;  // when the parent is an array
};

}  // namespace nuvra
