#include "app/cloud/cloud_provider_api.h"

#include <gtest/gtest.h>

#include "app/tests/cloud/cloud_test_support.h"

namespace nuvra {
namespace {

TEST(CloudProviderApi, TableFollowsTheStoredProviderOrder) {
  const struct {
    CloudProvider provider;
    std::string_view id;
    std::string_view default_model;
    std::uint64_t max_total_bytes;
  } cases[] = {
      {CloudProvider::Anthropic, "anthropic", "claude-haiku-4-5", 31'457'280},
      {CloudProvider::OpenAi, "openai", "gpt-5.4-mini", 8'388'608},
      {CloudProvider::Gemini, "gemini", "gemini-flash-lite-latest", 20'971'520},
  };
  for (const auto& c : cases) {
    const CloudProviderApi& api = cloud_provider_api(c.provider);
    EXPECT_EQ(api.provider_id(), c.id);
    EXPECT_EQ(api.default_model(), c.default_model);
    EXPECT_EQ(api.limits().max_total_bytes, c.max_total_bytes);
  }
}

TEST(CloudProviderApi, RequestsThatFailTheirChecksNeverLeaveTheProgram) {
  // The real addresses: a request that got as far as the network would answer network or an HTTP
  // error instead, and would log a line.
  CloudRequest assistant_last = test::user_request("x");
  assistant_last.messages.push_back({"y", CloudRole::Assistant});
  CloudRequest too_many = test::user_request("x");
  too_many.attachments.assign(17, CloudTextAttachment{"a", "b"});
  for (CloudProvider provider : {CloudProvider::Anthropic, CloudProvider::OpenAi, CloudProvider::Gemini}) {
    const CloudProviderApi& api = cloud_provider_api(provider);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(api.complete("key", test::user_request("x", "  ")).error(),
              CloudError(CloudErrorKind::Malformed));
    EXPECT_EQ(api.complete("key", assistant_last).error(), CloudError(CloudErrorKind::Malformed));
    EXPECT_EQ(api.complete("key", too_many).error(),
              CloudError::too_large(limit_kb_of(api.limits().max_total_bytes)));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << api.provider_id();
  }
}

}  // namespace
}  // namespace nuvra
