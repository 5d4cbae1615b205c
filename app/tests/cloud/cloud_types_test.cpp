#include "app/cloud/cloud_types.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "core/json/json_writer.h"

namespace nuvra {
namespace {

std::string compact(const nlohmann::ordered_json& value) { return write_json_compact(value).value(); }

TEST(CloudError, CodeTextsFollowTheKindOrder) {
  const std::string_view codes[] = {
      "no_api_key",        "auth_failed",
      "quota_exhausted",   "rate_limited",
      "timeout",           "network",
      "model_unavailable", "too_large",
      "content_rejected",  "unsupported_attachment",
      "provider_error",    "key_store_unavailable",
      "malformed",
  };
  for (std::size_t i = 0; i < std::size(codes); ++i) {
    EXPECT_EQ(cloud_error_code(static_cast<CloudErrorKind>(i)), codes[i]) << i;
  }
}

TEST(CloudError, StandaloneAndEmbeddedJsonForms) {
  const struct {
    CloudError error;
    std::string_view standalone;
    std::string_view embedded;
  } cases[] = {
      {CloudError(CloudErrorKind::NoApiKey), R"({"code":"no_api_key"})",
       R"({"status":"failed","code":"no_api_key"})"},
      {CloudError(CloudErrorKind::Malformed), R"({"code":"malformed"})",
       R"({"status":"failed","code":"malformed"})"},
      {CloudError::too_large(8192), R"({"code":"too_large","limit_kb":8192})",
       R"({"status":"failed","code":"too_large","limit_kb":8192})"},
      {CloudError::provider_error(), R"({"code":"provider_error","status":null})",
       R"({"status":"failed","code":"provider_error"})"},
      {CloudError::provider_error(500), R"({"code":"provider_error","status":500})",
       R"({"status":"failed","code":"provider_error"})"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(compact(cloud_error_to_command_error(c.error)), c.standalone);
    nlohmann::ordered_json failure = {{"status", "failed"}};
    serialize_cloud_error_code(c.error, failure);
    EXPECT_EQ(compact(failure), c.embedded);
  }
}

TEST(CloudError, LimitKbRoundsDownAndHoldsAt32Bits) {
  EXPECT_EQ(limit_kb_of(0), 0u);
  EXPECT_EQ(limit_kb_of(1023), 0u);
  EXPECT_EQ(limit_kb_of(8'388'608), 8192u);
  EXPECT_EQ(limit_kb_of(4'194'304 + 1023), 4096u);
  EXPECT_EQ(limit_kb_of(UINT64_MAX), UINT32_MAX);
}

}  // namespace
}  // namespace nuvra
