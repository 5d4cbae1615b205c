#include "app/commands/cloud_action_commands.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "app/commands/json_answers.h"
#include "core/json/json_enum.h"
#include "core/json/json_fields.h"

namespace nuvra {
namespace {

struct CloudActionArguments {
  std::string prompt;
  std::optional<std::string> system;
  std::optional<std::string> attachment_path;
};

[[nodiscard]] std::expected<std::uint64_t, JsonError> read_retry_id(const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  const std::uint64_t id = fields.required("id", read_u64);
  return fields.finish(id);
}

// A failure without a parked request: the page's answer when no provider call could be made.
std::string failure_answer(CloudErrorKind kind) {
  return serialize_cloud_action_result(std::unexpected(CloudFailure{CloudError(kind), std::nullopt, false}));
}

}  // namespace

std::expected<std::string, JsonError> run_cloud_action_command(const CloudRequestServices& services,
                                                               const Settings& settings,
                                                               const PickedPaths& picked_files,
                                                               const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  CloudActionArguments read;
  read.prompt = fields.required("prompt", read_string);
  read.system = fields.optional("system", read_string);
  read.attachment_path = fields.optional("attachmentPath", read_string);
  auto checked = fields.finish(std::move(read));
  if (!checked) return std::unexpected(std::move(checked.error()));
  // A page names only files the core picked for it: any other path is not opened at all.
  if (!cloud_attachment_allowed(picked_files, checked->attachment_path)) {
    return failure_answer(CloudErrorKind::UnsupportedAttachment);
  }
  return serialize_cloud_action_result(run_cloud_action_request(
      services, settings, std::move(checked->prompt), std::move(checked->system), checked->attachment_path));
}

std::expected<std::string, JsonError> retry_cloud_action_command(const CloudRequestServices& services,
                                                                 const JsonNode& arguments) {
  auto id = read_retry_id(arguments);
  if (!id) return std::unexpected(std::move(id.error()));
  return serialize_cloud_action_result(retry_parked_cloud_request(services, *id).outcome);
}

std::expected<std::string, JsonError> dismiss_cloud_action_command(CloudRetryList& retries,
                                                                   const JsonNode& arguments) {
  auto id = read_retry_id(arguments);
  if (!id) return std::unexpected(std::move(id.error()));
  retries.dismiss(*id);
  return null_json_answer();
}

std::expected<std::string, JsonError> cloud_default_model_command(const JsonNode& arguments) {
  JsonRecordReader fields(arguments);
  const CloudProvider provider = fields.required("provider", read_enum(cloud_provider_json_names));
  auto read = fields.finish(provider);
  if (!read) return std::unexpected(std::move(read.error()));
  return compact_json_answer(nlohmann::ordered_json(cloud_provider_api(*read).default_model()));
}

}  // namespace nuvra
