#include "app/commands/cloud_key_commands.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "app/cloud/cloud_api_keys.h"
#include "app/commands/json_answers.h"
#include "core/json/json_enum.h"
#include "core/json/json_fields.h"

namespace nuvra {
namespace {

struct KeyArguments {
  CloudProvider provider = CloudProvider::Gemini;
  std::string key;
};

[[nodiscard]] std::expected<KeyArguments, JsonError> read_key_arguments(const JsonNode& arguments,
                                                                        bool with_key) {
  JsonRecordReader fields(arguments);
  KeyArguments read;
  read.provider = fields.required("provider", read_enum(cloud_provider_json_names));
  if (with_key) read.key = fields.required("key", read_string);
  return fields.finish(std::move(read));
}

// {"has_key", "hint"}: the hint of the key, or null when there is none.
std::string key_status_answer(const std::optional<std::string>& key) {
  nlohmann::ordered_json status = nlohmann::ordered_json::object();
  status["has_key"] = key.has_value();
  status["hint"] = key ? nlohmann::ordered_json(api_key_hint(*key)) : nlohmann::ordered_json(nullptr);
  return compact_json_answer(status);
}

CommandAnswer refused_with(const CloudError& error) {
  return CommandAnswer(std::unexpect,
                       CommandRejection{compact_json_answer(cloud_error_to_command_error(error))});
}

}  // namespace

std::expected<std::string, JsonError> cloud_key_status_command(CredentialStore& credentials,
                                                               const JsonNode& arguments, std::FILE* log) {
  auto read = read_key_arguments(arguments, false);
  if (!read) return std::unexpected(std::move(read.error()));
  auto key = load_cloud_api_key(credentials, read->provider, log);
  return key_status_answer(key ? std::optional(std::move(*key)) : std::nullopt);
}

std::expected<CommandAnswer, JsonError> set_cloud_key_command(CredentialStore& credentials,
                                                              const JsonNode& arguments, std::FILE* log) {
  auto read = read_key_arguments(arguments, true);
  if (!read) return std::unexpected(std::move(read.error()));
  std::optional<std::string> key = normalize_api_key(read->key);
  if (!key) return refused_with(CloudError(CloudErrorKind::NoApiKey));
  if (auto written = credentials.write_secret(cloud_key_address(read->provider), *key); !written) {
    return refused_with(key_store_error_kind(read->provider, "write", written.error(), log));
  }
  return key_status_answer(key);
}

std::expected<CommandAnswer, JsonError> delete_cloud_key_command(CredentialStore& credentials,
                                                                 const JsonNode& arguments, std::FILE* log) {
  auto read = read_key_arguments(arguments, false);
  if (!read) return std::unexpected(std::move(read.error()));
  auto deleted = credentials.delete_secret(cloud_key_address(read->provider));
  if (!deleted && deleted.error().kind != CredentialError::Kind::NotFound) {
    return refused_with(key_store_error_kind(read->provider, "delete", deleted.error(), log));
  }
  return key_status_answer(std::nullopt);
}

}  // namespace nuvra
