#include "app/cloud/cloud_types.h"

#include <array>
#include <limits>

#include "core/runtime/fatal.h"

namespace nuvra {

std::string_view cloud_error_code(CloudErrorKind kind) {
  constexpr std::array<std::string_view, 13> codes = {
      "no_api_key",        "auth_failed",
      "quota_exhausted",   "rate_limited",
      "timeout",           "network",
      "model_unavailable", "too_large",
      "content_rejected",  "unsupported_attachment",
      "provider_error",    "key_store_unavailable",
      "malformed",
  };
  const auto index = static_cast<std::size_t>(kind);
  if (index >= codes.size()) fatal("a cloud error kind has no code text");
  return codes[index];
}

std::uint32_t limit_kb_of(std::uint64_t bytes) {
  constexpr std::uint64_t largest = std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(std::min(bytes / 1024, largest));
}

void serialize_cloud_error_code(const CloudError& error, nlohmann::ordered_json& object) {
  object["code"] = cloud_error_code(error.kind);
  if (error.kind == CloudErrorKind::TooLarge) object["limit_kb"] = error.limit_kb;
}

nlohmann::ordered_json cloud_error_to_command_error(const CloudError& error) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  serialize_cloud_error_code(error, object);
  if (error.kind == CloudErrorKind::ProviderError) {
    object["status"] = error.status ? nlohmann::ordered_json(*error.status) : nlohmann::ordered_json(nullptr);
  }
  return object;
}

}  // namespace nuvra
