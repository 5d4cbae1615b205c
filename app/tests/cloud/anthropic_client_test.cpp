#include "app/cloud/anthropic_client.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "app/tests/cloud/cloud_status_rows.h"
#include "app/tests/cloud/cloud_test_support.h"

namespace nuvra {
namespace {

using test::as_json;
using test::parse_json;
using Outcome = test::AnswerOutcome;

TEST(AnthropicClient, AnswersItsNameDefaultModelAndLimits) {
  const AnthropicClient client;
  EXPECT_EQ(client.provider_id(), "anthropic");
  EXPECT_EQ(client.default_model(), "claude-haiku-4-5");
  EXPECT_EQ(client.limits().max_attachment_bytes, 31'457'280u);
  EXPECT_EQ(client.limits().max_total_bytes, 31'457'280u);
  EXPECT_EQ(client.limits().max_attachments, 16u);
}

TEST(AnthropicClient, BodyWithoutSystemTextOrAttachments) {
  CloudRequest request = test::user_request("next");
  request.messages.insert(request.messages.begin(), {"hi", CloudRole::Assistant});
  EXPECT_EQ(as_json(anthropic_request_body(request)), parse_json(R"json({
    "model": "m",
    "max_tokens": 8192,
    "messages": [{"role": "assistant", "content": "hi"}, {"role": "user", "content": "next"}]
  })json"));
}

TEST(AnthropicClient, BodySendsTextFilesAsTitledDocumentBlocks) {
  EXPECT_EQ(as_json(anthropic_request_body(test::request_with_every_attachment())), parse_json(R"json({
    "model": "m",
    "max_tokens": 8192,
    "system": "be brief",
    "messages": [
      {"role": "user", "content": [
        {"type": "image", "source": {"type": "base64", "media_type": "image/png", "data": "iVBO"}},
        {"type": "document", "source": {"type": "base64", "media_type": "application/pdf", "data": "JVBERg=="},
         "title": "report.pdf"},
        {"type": "document", "source": {"type": "text", "media_type": "text/plain", "data": "line one\nline two"},
         "title": "a \"b\" <c> & d.txt"},
        {"type": "text", "text": "earlier"}]},
      {"role": "assistant", "content": "noted"},
      {"role": "user", "content": "what is this?"}
    ]
  })json"));
}

TEST(AnthropicClient, StatusTable) {
  for (const auto& row : test::anthropic_status_rows()) {
    EXPECT_EQ(classify_anthropic_status(row.status, row.body), row.error) << row.status << " " << row.body;
  }
}

TEST(AnthropicClient, ReadsTheTextBlocksRefusalsFirst) {
  using test::reply;
  const auto& rejected = test::rejected_answer;
  const auto& unusable = test::unusable_answer;
  const struct {
    const char* name;
    std::string_view answer;
    Outcome outcome;
  } cases[] = {
      {"text blocks joined, other blocks skipped",
       R"({"model":"claude-haiku-4-5-2026","content":[{"type":"thinking","text":"skip"},{"type":"text","text":"A"},
           {"type":"Text","text":"no"},{"type":"text","text":5},{"type":"text","text":"B"}],"stop_reason":"end_turn",
           "usage":{"input_tokens":9,"output_tokens":2}})",
       reply("AB", "claude-haiku-4-5-2026", 9, 2, false)},
      {"refusal with text", R"({"content":[{"type":"text","text":"x"}],"stop_reason":"refusal"})", rejected},
      {"refusal without content", R"({"stop_reason":"refusal"})", rejected},
      {"max_tokens with text", R"({"content":[{"type":"text","text":"x"}],"stop_reason":"max_tokens"})",
       reply("x", "", 0, 0, true)},
      {"max_tokens without text", R"({"content":[],"stop_reason":"max_tokens"})", unusable},
      {"only other blocks", R"({"content":[{"type":"tool_use","text":"x"}]})", unusable},
      {"content not an array", R"({"content":{"type":"text","text":"x"}})", unusable},
      {"no content", R"({"model":"m"})", unusable},
      {"an answer that is no object", R"(null)", unusable},
      {"odd usage and model", R"({"model":null,"content":[{"type":"text","text":"x"}],
           "usage":{"input_tokens":1.5,"output_tokens":18446744073709551615}})",
       reply("x", "", 0, UINT32_MAX, false)},
  };
  for (const auto& c : cases) EXPECT_EQ(read_anthropic_answer(parse_json(c.answer)), c.outcome) << c.name;
}

}  // namespace
}  // namespace nuvra
