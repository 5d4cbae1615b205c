#include "app/cloud/gemini_client.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "app/tests/cloud/cloud_status_rows.h"
#include "app/tests/cloud/cloud_test_support.h"

namespace nuvra {
namespace {

using test::as_json;
using test::parse_json;
using Outcome = test::AnswerOutcome;

TEST(GeminiClient, AnswersItsNameDefaultModelAndLimits) {
  const GeminiClient client;
  EXPECT_EQ(client.provider_id(), "gemini");
  EXPECT_EQ(client.default_model(), "gemini-flash-lite-latest");
  EXPECT_EQ(client.limits().max_attachment_bytes, 20'971'520u);
  EXPECT_EQ(client.limits().max_total_bytes, 20'971'520u);
  EXPECT_EQ(client.limits().max_attachments, 16u);
}

TEST(GeminiClient, UrlNamesTheModelAsOneEncodedPathSegment) {
  EXPECT_EQ(
      gemini_request_url(gemini_api_base_url, "gemini-flash-lite-latest"),
      "https://generativelanguage.googleapis.com/v1beta/models/gemini-flash-lite-latest:generateContent");
  EXPECT_EQ(gemini_request_url("http://127.0.0.1:8080/", "gemini-2.5-pro"),
            "http://127.0.0.1:8080/v1beta/models/gemini-2.5-pro:generateContent");
  // A typed model cannot reach another endpoint, add a query or smuggle another method.
  EXPECT_EQ(gemini_request_url("https://g", "../../v1/files?x=1#"),
            "https://g/v1beta/models/..%2F..%2Fv1%2Ffiles%3Fx%3D1%23:generateContent");
  EXPECT_EQ(gemini_request_url("https://g", "m:streamGenerateContent"),
            "https://g/v1beta/models/m%3AstreamGenerateContent:generateContent");
  EXPECT_EQ(gemini_request_url("https://g", " gemini pro "),
            "https://g/v1beta/models/%20gemini%20pro%20:generateContent");
}

TEST(GeminiClient, BodyOfAPlainRequestHasNoSystemInstruction) {
  CloudRequest request = test::user_request("");
  request.max_tokens = 77;
  EXPECT_EQ(as_json(gemini_request_body(request)), parse_json(R"json({
    "contents": [{"role": "user", "parts": [{"text": ""}]}],
    "generationConfig": {"maxOutputTokens": 77}
  })json"));
}

TEST(GeminiClient, BodyPutsEveryAttachmentBeforeTheFirstUserText) {
  EXPECT_EQ(as_json(gemini_request_body(test::request_with_every_attachment())), parse_json(R"json({
    "contents": [
      {"role": "user", "parts": [
        {"inlineData": {"mimeType": "image/png", "data": "iVBO"}},
        {"inlineData": {"mimeType": "application/pdf", "data": "JVBERg=="}},
        {"text": "<document name=\"a &quot;b&quot; &lt;c&gt; &amp; d.txt\">\nline one\nline two\n</document>"},
        {"text": "earlier"}]},
      {"role": "model", "parts": [{"text": "noted"}]},
      {"role": "user", "parts": [{"text": "what is this?"}]}
    ],
    "generationConfig": {"maxOutputTokens": 8192},
    "systemInstruction": {"parts": [{"text": "be brief"}]}
  })json"));
}

TEST(GeminiClient, BodyAfterAnAssistantTurnSendsModelThenUserWithTheAttachments) {
  CloudRequest request = test::user_request("and now?");
  request.messages.insert(request.messages.begin(), {"hello", CloudRole::Assistant});
  request.attachments = {CloudImageAttachment{ImageFormat::WebP, test::bytes_of("abc")},
                         CloudImageAttachment{ImageFormat::Jpeg, test::bytes_of("ab")}};
  EXPECT_EQ(as_json(gemini_request_body(request)), parse_json(R"json({
    "contents": [
      {"role": "model", "parts": [{"text": "hello"}]},
      {"role": "user", "parts": [
        {"inlineData": {"mimeType": "image/webp", "data": "YWJj"}},
        {"inlineData": {"mimeType": "image/jpeg", "data": "YWI="}},
        {"text": "and now?"}]}
    ],
    "generationConfig": {"maxOutputTokens": 8192}
  })json"));
}

TEST(GeminiClient, StatusTable) {
  for (const auto& row : test::gemini_status_rows()) {
    EXPECT_EQ(classify_gemini_status(row.status, row.body), row.error) << row.status << " " << row.body;
  }
}

TEST(GeminiClient, ReadsTheFirstCandidateRefusalsFirst) {
  using test::reply;
  const auto& rejected = test::rejected_answer;
  const auto& unusable = test::unusable_answer;
  const struct {
    const char* name;
    std::string_view answer;
    Outcome outcome;
  } cases[] = {
      {"text parts joined, other parts skipped",
       R"({"candidates":[{"content":{"parts":[{"text":"Hel"},{"inlineData":{"data":"x"}},{"text":5},{"text":"lo"}]},
           "finishReason":"STOP"},{"content":{"parts":[{"text":"second"}]}}],
           "usageMetadata":{"promptTokenCount":12,"candidatesTokenCount":5},"modelVersion":"gemini-2.5"})",
       reply("Hello", "gemini-2.5", 12, 5, false)},
      {"text kept untrimmed, nothing else reported",
       R"({"candidates":[{"content":{"parts":[{"text":" hi \n"}]}}]})", reply(" hi \n", "", 0, 0, false)},
      {"SAFETY with text", R"({"candidates":[{"content":{"parts":[{"text":"x"}]},"finishReason":"SAFETY"}]})",
       rejected},
      {"RECITATION without content", R"({"candidates":[{"finishReason":"RECITATION"}]})", rejected},
      {"a lower-case reason is no refusal",
       R"({"candidates":[{"content":{"parts":[{"text":"x"}]},"finishReason":"safety"}]})",
       reply("x", "", 0, 0, false)},
      {"MAX_TOKENS with text",
       R"({"candidates":[{"content":{"parts":[{"text":"x"}]},"finishReason":"MAX_TOKENS"}]})",
       reply("x", "", 0, 0, true)},
      {"MAX_TOKENS without text", R"({"candidates":[{"content":{"parts":[]},"finishReason":"MAX_TOKENS"}]})",
       unusable},
      {"only empty texts", R"({"candidates":[{"content":{"parts":[{"text":""},{"inlineData":{}}]}}]})",
       unusable},
      {"parts not an array", R"({"candidates":[{"content":{"parts":{"text":"x"}}}]})", unusable},
      {"no content", R"({"candidates":[{"finishReason":"STOP"}]})", unusable},
      {"no candidates", R"({"usageMetadata":{"promptTokenCount":3}})", unusable},
      {"empty candidates", R"({"candidates":[]})", unusable},
      {"candidates not an array", R"({"candidates":{"content":{"parts":[{"text":"x"}]}}})", unusable},
      {"a candidate that is no object", R"({"candidates":["x"]})", unusable},
      {"an answer that is no object", R"([{"text":"x"}])", unusable},
      {"odd token counts and model", R"({"candidates":[{"content":{"parts":[{"text":"x"}]}}],
           "usageMetadata":{"promptTokenCount":-3,"candidatesTokenCount":4.0},"modelVersion":7})",
       reply("x", "", 0, 0, false)},
      {"token counts beyond 32 bits hold at the largest",
       R"({"candidates":[{"content":{"parts":[{"text":"x"}]}}],
           "usageMetadata":{"promptTokenCount":4294967296,"candidatesTokenCount":"9"}})",
       reply("x", "", UINT32_MAX, 0, false)},
  };
  for (const auto& c : cases) EXPECT_EQ(read_gemini_answer(parse_json(c.answer)), c.outcome) << c.name;
}

}  // namespace
}  // namespace nuvra
