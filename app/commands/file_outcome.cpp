/*
 * Builds the reply of an import or generation as a JSON object with "outcome" first, followed by a
 * "value" for success and failure.
 */
#include "app/commands/file_outcome.h"

#include "app/commands/json_answers.h"

namespace nuvra {

using Json = nlohmann::ordered_json;

std::string file_outcome_success(const Json& value) {
  Json json = Json::object();
  json["outcome"] = "Success";
  json["value"] = value;
  return compact_json_answer(json);
}

std::string file_outcome_cancelled() { return R"({"outcome":"Cancelled"})"; }

std::string file_outcome_failed(FileFailureKind kind) {
  Json json = Json::object();
  json["outcome"] = "Failed";
  json["value"] = std::string(json_enum_name(file_failure_kind_names, kind));
  return compact_json_answer(json);
}

}  // namespace nuvra
