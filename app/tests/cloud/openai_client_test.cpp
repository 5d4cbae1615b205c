#include "app/cloud/openai_client.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "app/tests/cloud/cloud_status_rows.h"
#include "app/tests/cloud/cloud_test_support.h"

namespace nuvra {
namespace {

using test::as_json;
using test::parse_json;
using Outcome = test::AnswerOutcome;

TEST(OpenAiClient, AnswersItsNameDefaultModelAndLimits) {
  const OpenAiClient client;
  EXPECT_EQ(client.provider_id(), "openai");
  EXPECT_EQ(client.default_model(), "gpt-5.4-mini");
  EXPECT_EQ(client.limits().max_attachment_bytes, 4'194'304u);
  EXPECT_EQ(client.limits().max_total_bytes, 8'388'608u);
  EXPECT_EQ(client.limits().max_attachments, 8u);
}

TEST(OpenAiClient, BodyWithoutAttachmentsSendsPlainTextContents) {
  CloudRequest request = test::user_request("second");
  request.model = " gpt-5.4-mini ";
  request.max_tokens = 5;
  request.messages.insert(request.messages.begin(), {{"first", CloudRole::User}, {"", CloudRole::Assistant}});
  EXPECT_EQ(as_json(openai_request_body(request)), parse_json(R"json({
    "model": " gpt-5.4-mini ",
    "messages": [
      {"role": "user", "content": "first"},
      {"role": "assistant", "content": ""},
      {"role": "user", "content": "second"}
    ],
    "max_completion_tokens": 5
  })json"));
}

TEST(OpenAiClient, BodyPutsTheSystemTextFirstAndAttachmentsIntoTheFirstUserMessage) {
  EXPECT_EQ(as_json(openai_request_body(test::request_with_every_attachment())), parse_json(R"json({
    "model": "m",
    "messages": [
      {"role": "system", "content": "be brief"},
      {"role": "user", "content": [
        {"type": "image_url", "image_url": {"url": "data:image/png;base64,iVBO"}},
        {"type": "file", "file": {"filename": "report.pdf", "file_data": "data:application/pdf;base64,JVBERg=="}},
        {"type": "text", "text": "<document name=\"a &quot;b&quot; &lt;c&gt; &amp; d.txt\">\nline one\nline two\n</document>"},
        {"type": "text", "text": "earlier"}]},
      {"role": "assistant", "content": "noted"},
      {"role": "user", "content": "what is this?"}
    ],
    "max_completion_tokens": 8192
  })json"));
}

TEST(OpenAiClient, ErrorIdentifierPrefersATextTypeOverTheCode) {
  const struct {
    std::string_view body;
    std::string_view identifier;
  } cases[] = {
      {R"({"error":{"type":"insufficient_quota","code":"x"}})", "insufficient_quota"},
      {R"({"error":{"type":null,"code":"insufficient_quota"}})", "insufficient_quota"},
      {R"({"error":{"code":"model_not_found"}})", "model_not_found"},
      {R"({"error":{"type":7,"code":8}})", ""},
      {R"({"error":"model_not_found"})", ""},
      {R"({"type":"model_not_found"})", ""},
      {"model_not_found", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(openai_error_identifier(c.body), c.identifier) << c.body;
}

TEST(OpenAiClient, StatusTable) {
  for (const auto& row : test::openai_status_rows()) {
    EXPECT_EQ(classify_openai_status(row.status, row.body), row.error) << row.status << " " << row.body;
  }
}

TEST(OpenAiClient, ReadsTheFirstChoiceRefusalsFirst) {
  using test::reply;
  const auto& rejected = test::rejected_answer;
  const auto& unusable = test::unusable_answer;
  const struct {
    const char* name;
    std::string_view answer;
    Outcome outcome;
  } cases[] = {
      {"first choice with usage and model",
       R"({"model":"gpt-5.4-mini-2026","choices":[{"message":{"role":"assistant","content":" Hi\n"},"finish_reason":"stop"},
           {"message":{"content":"other"}}],"usage":{"prompt_tokens":30,"completion_tokens":2}})",
       reply(" Hi\n", "gpt-5.4-mini-2026", 30, 2, false)},
      {"content_filter with text",
       R"({"choices":[{"message":{"content":"x"},"finish_reason":"content_filter"}]})", rejected},
      {"content_filter without message", R"({"choices":[{"finish_reason":"content_filter"}]})", rejected},
      {"length with text", R"({"choices":[{"message":{"content":"x"},"finish_reason":"length"}]})",
       reply("x", "", 0, 0, true)},
      {"null content", R"({"choices":[{"message":{"content":null},"finish_reason":"length"}]})", unusable},
      {"empty content", R"({"choices":[{"message":{"content":""}}]})", unusable},
      {"content as parts", R"({"choices":[{"message":{"content":[{"type":"text","text":"x"}]}}]})", unusable},
      {"no message", R"({"choices":[{"finish_reason":"stop"}]})", unusable},
      {"empty choices", R"({"choices":[]})", unusable},
      {"choices not an array", R"({"choices":{"message":{"content":"x"}}})", unusable},
      {"no choices", R"({"model":"m"})", unusable},
      {"an answer that is no object", R"("x")", unusable},
      {"odd usage and model", R"({"model":["m"],"choices":[{"message":{"content":"x"}}],
           "usage":{"prompt_tokens":"30","completion_tokens":-1}})",
       reply("x", "", 0, 0, false)},
  };
  for (const auto& c : cases) EXPECT_EQ(read_openai_answer(parse_json(c.answer)), c.outcome) << c.name;
}

}  // namespace
}  // namespace nuvra
