#include "app/cloud/cloud_request_limits.h"

#include <gtest/gtest.h>

#include <string>

#include "app/cloud/anthropic_client.h"
#include "app/cloud/gemini_client.h"
#include "app/cloud/openai_client.h"

namespace nuvra {
namespace {

CloudRequest request_with(std::vector<CloudAttachment> attachments) {
  return CloudRequest{.system = {},
                      .messages = {{"summarise", CloudRole::User}},
                      .attachments = std::move(attachments),
                      .model = "m",
                      .timeout = default_cloud_timeout,
                      .max_tokens = 8192};
}

CloudAttachment image_of(std::size_t size) { return CloudImageAttachment{ImageFormat::Png, Bytes(size)}; }
CloudAttachment pdf_of(std::size_t size) { return CloudPdfAttachment{"a.pdf", Bytes(size)}; }
CloudAttachment text_of(std::size_t size) { return CloudTextAttachment{"a.txt", std::string(size, 'x')}; }

TEST(CloudRequestLimits, CountsBase64ForFilesAndUtf8BytesForTexts) {
  EXPECT_EQ(counted_attachment_size(image_of(0)), 0u);
  EXPECT_EQ(counted_attachment_size(image_of(3)), 4u);
  EXPECT_EQ(counted_attachment_size(image_of(4)), 8u);
  EXPECT_EQ(counted_attachment_size(pdf_of(3'145'728)), 4'194'304u);
  EXPECT_EQ(counted_attachment_size(pdf_of(3'145'729)), 4'194'308u);
  EXPECT_EQ(counted_attachment_size(CloudTextAttachment{"t", "día año é"}), 12u);  // 9 characters, 12 bytes
  EXPECT_EQ(counted_attachment_size(text_of(10)), 10u);
}

TEST(CloudRequestLimits, RefusesAnUnusableRequestAsMalformedFirst) {
  const auto with = [](auto change) {
    CloudRequest request = request_with({image_of(100'000'000)});  // also far too large: malformed wins
    change(request);
    return request;
  };
  const struct {
    const char* name;
    CloudRequest request;
  } cases[] = {
      {"empty model", with([](CloudRequest& r) { r.model = ""; })},
      {"model of only white space", with([](CloudRequest& r) { r.model = " \t\u3000 "; })},
      {"no token allowance", with([](CloudRequest& r) { r.max_tokens = 0; })},
      {"no messages", with([](CloudRequest& r) { r.messages.clear(); })},
      {"assistant speaks last", with([](CloudRequest& r) {
         r.messages.push_back({"sure", CloudRole::Assistant});
       })},
  };
  for (const auto& c : cases) {
    auto checked = check_request_limits(c.request, openai_limits);
    ASSERT_FALSE(checked.has_value()) << c.name;
    EXPECT_EQ(checked.error(), CloudError(CloudErrorKind::Malformed)) << c.name;
  }
  CloudRequest spaced = request_with({});
  spaced.model = " gpt ";
  EXPECT_TRUE(check_request_limits(spaced, openai_limits).has_value());
}

TEST(CloudRequestLimits, ChecksCountThenEachFileThenTheTotalWithLimitsInclusive) {
  const auto too_large = [](std::uint32_t kb) { return std::optional(CloudError::too_large(kb)); };
  const std::optional<CloudError> passes;
  const struct {
    const char* name;
    ProviderLimits limits;
    std::vector<CloudAttachment> attachments;
    std::optional<CloudError> error;
  } cases[] = {
      {"openai: 8 tiny files pass the count", openai_limits, std::vector<CloudAttachment>(8, text_of(1)),
       passes},
      {"openai: 9 tiny files are over the count, reported with the total limit", openai_limits,
       std::vector<CloudAttachment>(9, text_of(1)), too_large(8192)},
      {"count comes before a file's size", openai_limits,
       [] {
         std::vector<CloudAttachment> files(9, text_of(1));
         files[0] = pdf_of(10'000'000);
         return files;
       }(),
       too_large(8192)},
      {"openai: a PDF exactly at the file limit", openai_limits, {pdf_of(3'145'728)}, passes},
      {"openai: one byte more", openai_limits, {pdf_of(3'145'729)}, too_large(4096)},
      {"a file over its limit decides before the total",
       openai_limits,
       {pdf_of(3'145'728), pdf_of(3'145'728), text_of(4'194'305)},
       too_large(4096)},
      {"openai: the total exactly at its limit",
       openai_limits,
       {pdf_of(3'145'728), pdf_of(3'145'728)},
       passes},
      {"openai: the total one byte over",
       openai_limits,
       {pdf_of(3'145'728), pdf_of(3'145'728), text_of(1)},
       too_large(8192)},
      {"anthropic: a text exactly at 30 MiB", anthropic_limits, {text_of(31'457'280)}, passes},
      {"anthropic: a text one byte over", anthropic_limits, {text_of(31'457'281)}, too_large(30720)},
      {"gemini: two files summing past 20 MiB",
       gemini_limits,
       {text_of(10'485'760), text_of(10'485'761)},
       too_large(20480)},
      {"gemini: 16 files pass the count", gemini_limits, std::vector<CloudAttachment>(16, image_of(3)),
       passes},
      {"gemini: 17 do not", gemini_limits, std::vector<CloudAttachment>(17, image_of(3)), too_large(20480)},
      {"limit_kb rounds down", ProviderLimits{UINT64_MAX, 2047, 4}, {text_of(2048)}, too_large(1)},
      {"limit_kb held to 32 bits",
       ProviderLimits{UINT64_MAX, UINT64_MAX - 1, 0},
       {text_of(1)},
       too_large(UINT32_MAX)},
  };
  for (const auto& c : cases) {
    auto checked = check_request_limits(request_with(c.attachments), c.limits);
    if (c.error) {
      ASSERT_FALSE(checked.has_value()) << c.name;
      EXPECT_EQ(checked.error(), *c.error) << c.name;
    } else {
      EXPECT_TRUE(checked.has_value()) << c.name;
    }
  }
}

}  // namespace
}  // namespace nuvra
