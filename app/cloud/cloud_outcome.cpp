#include "app/cloud/cloud_outcome.h"

#include "core/json/json_writer.h"
#include "core/runtime/fatal.h"

namespace nuvra {

bool cloud_error_needs_settings(const CloudError& error) {
  switch (error.kind) {
    case CloudErrorKind::NoApiKey:
    case CloudErrorKind::AuthFailed:
    case CloudErrorKind::QuotaExhausted:
    case CloudErrorKind::Malformed: return true;
    default: return false;
  }
}

nlohmann::ordered_json cloud_action_result_json(const CloudOutcome& outcome) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  if (outcome) {
    object["status"] = "ok";
    object["text"] = outcome->text;
    object["truncated"] = outcome->truncated;
    object["model"] = outcome->model;
    object["input_tokens"] = outcome->input_tokens;
    object["output_tokens"] = outcome->output_tokens;
    return object;
  }
  const CloudFailure& failure = outcome.error();
  object["status"] = "failed";
  serialize_cloud_error_code(failure.error, object);
  object["retry_id"] = json_or_null(failure.retry_id);
  object["needs_settings"] = failure.needs_settings;
  return object;
}

std::string serialize_cloud_action_result(const CloudOutcome& outcome) {
  auto text = write_json_compact(cloud_action_result_json(outcome));
  // The writer refuses only numbers that are not finite, which an outcome never holds.
  if (!text) fatal("a cloud outcome has no JSON form");
  return std::move(*text);
}

}  // namespace nuvra
