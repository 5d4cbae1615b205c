#include "app/cloud/cloud_requests.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/cloud/anthropic_client.h"
#include "app/cloud/cloud_api_keys.h"
#include "app/cloud/cloud_provider_call.h"
#include "app/cloud/gemini_client.h"
#include "app/cloud/openai_client.h"
#include "app/commands/cloud_action_commands.h"
#include "app/tests/net/loopback_http_server.h"
#include "app/tests/support/captured_log.h"
#include "core/json/strict_json.h"
#include "core/tests/support/temporary_folder.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_credential_store.h"

namespace nuvra {
namespace {

using ::testing::HasSubstr;

constexpr std::string_view gemini_answer =
    R"({"candidates":[{"content":{"parts":[{"text":"Hola"}]},"finishReason":"STOP"}],"modelVersion":"g-1"})";
constexpr std::string_view openai_answer =
    R"({"model":"o-1","choices":[{"message":{"content":"Hola"},"finish_reason":"stop"}]})";
constexpr std::string_view anthropic_answer =
    R"({"model":"a-1","content":[{"type":"text","text":"Hola"}],"stop_reason":"end_turn"})";

// One provider's loopback stand-in: every request gets the status and body set last.
class StandInEndpoint {
 public:
  StandInEndpoint(std::string_view ok_body) : body_(ok_body) {}

  void answer_with(int status, std::string body) {
    const std::lock_guard lock(mutex_);
    status_ = status;
    body_ = std::move(body);
  }
  std::string base_url() const { return server_.base_url(); }
  std::vector<test::RecordedRequest> requests() const { return server_.requests(); }

 private:
  mutable std::mutex mutex_;
  int status_ = 200;
  std::string body_;
  test::LoopbackHttpServer server_{[this](const httplib::Request&, httplib::Response& response) {
    const std::lock_guard lock(mutex_);
    response.status = status_;
    response.set_content(body_, "application/json");
  }};
};

// The three providers, each aimed at its stand-in, keys in the fake credential store, and the retry
// list on a fake monotonic clock.
class CloudRequestRig {
 public:
  CloudRequestRig() {
    credentials.put(cloud_key_address(CloudProvider::Gemini), "gm-key");
    credentials.put(cloud_key_address(CloudProvider::OpenAi), "oa-key");
    credentials.put(cloud_key_address(CloudProvider::Anthropic), "an-key");
  }

  CloudRequestServices services() {
    return {credentials, retries,
            [this](CloudProvider provider) -> const CloudProviderApi& {
              switch (provider) {
                case CloudProvider::Anthropic: return anthropic_client;
                case CloudProvider::OpenAi: return openai_client;
                case CloudProvider::Gemini: break;
              }
              return gemini_client;
            },
            log.file()};
  }

  CloudOutcome send(std::string prompt, CloudProvider provider = CloudProvider::Gemini) {
    CloudRequest request;
    request.messages.push_back({std::move(prompt), CloudRole::User});
    request.model = "m";
    return perform_cloud_request(services(), request, provider);
  }
  CloudOutcome retry(std::uint64_t id) { return retry_parked_cloud_request(services(), id).outcome; }

  test::FakeClock clock;
  test::FakeCredentialStore credentials;
  test::CapturedLog log;
  CloudRetryList retries{clock};
  StandInEndpoint gemini{gemini_answer};
  StandInEndpoint openai{openai_answer};
  StandInEndpoint anthropic{anthropic_answer};
  GeminiClient gemini_client{gemini.base_url(), test::plain_loopback};
  OpenAiClient openai_client{openai.base_url(), test::plain_loopback};
  AnthropicClient anthropic_client{anthropic.base_url(), test::plain_loopback};
};

std::optional<std::uint64_t> retry_id_of(const CloudOutcome& outcome) {
  return outcome ? std::nullopt : outcome.error().retry_id;
}

TEST(CloudRequests, RetryIdsStartAtOneAndOnlyParkedFailuresTakeOne) {
  CloudRequestRig rig;
  rig.gemini.answer_with(401, "{}");  // auth_failed: not worth a retry
  const CloudOutcome refused = rig.send("hi");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), (CloudFailure{CloudError(CloudErrorKind::AuthFailed), std::nullopt, true}));

  rig.gemini.answer_with(503, "{}");
  const CloudOutcome first = rig.send("hi");
  EXPECT_EQ(retry_id_of(first), 1u);
  EXPECT_EQ(rig.send("hi").error().retry_id, 2u);
  EXPECT_EQ(serialize_cloud_action_result(first),
            R"({"status":"failed","code":"rate_limited","retry_id":1,"needs_settings":false})");
  EXPECT_THAT(rig.log.text(), HasSubstr("[kovi] cloud action -> gemini (0 attachment(s))\n"));
}

TEST(CloudRequests, FiveParkingsKeepTheLastFourAndTheFirstIdIsDead) {
  CloudRequestRig rig;
  rig.gemini.answer_with(500, "{}");
  for (std::uint64_t expected = 1; expected <= 5; ++expected)
    EXPECT_EQ(retry_id_of(rig.send("hi")), expected);

  const std::size_t sent_before = rig.gemini.requests().size();
  const CloudOutcome dead = rig.retry(1);
  ASSERT_FALSE(dead);
  EXPECT_EQ(dead.error(), (CloudFailure{CloudError(CloudErrorKind::Malformed), std::nullopt, false}));
  EXPECT_EQ(rig.gemini.requests().size(), sent_before);

  rig.gemini.answer_with(200, std::string(gemini_answer));
  for (std::uint64_t live = 2; live <= 5; ++live) {
    const CloudOutcome answered = rig.retry(live);
    ASSERT_TRUE(answered) << live;
    EXPECT_EQ(answered->text, "Hola");
    EXPECT_FALSE(rig.retry(live)) << "a retried id is dead whatever the outcome";
  }
}

TEST(CloudRequests, AParkedRequestLivesJustUnderSixHundredSeconds) {
  CloudRequestRig rig;
  rig.gemini.answer_with(500, "{}");
  const auto young = retry_id_of(rig.send("hi"));
  rig.clock.advance_ms(599'999);
  rig.gemini.answer_with(200, std::string(gemini_answer));
  EXPECT_TRUE(rig.retry(*young));

  rig.gemini.answer_with(500, "{}");
  const auto old = retry_id_of(rig.send("hi"));
  rig.clock.advance_ms(600'000);
  rig.gemini.answer_with(200, std::string(gemini_answer));
  const std::size_t sent_before = rig.gemini.requests().size();
  const CloudOutcome expired = rig.retry(*old);
  ASSERT_FALSE(expired);
  EXPECT_EQ(expired.error().error.kind, CloudErrorKind::Malformed);
  EXPECT_EQ(rig.gemini.requests().size(), sent_before);
}

TEST(CloudRequests, OnlyFailuresARetryMayCureAreParked) {
  struct Case {
    int status;
    std::string body;
    CloudError error;
    bool parked;
  };
  const Case cases[] = {
      {500, "{}", CloudError::provider_error(500), true},
      {502, "{}", CloudError::provider_error(502), true},
      {499, "{}", CloudError::provider_error(499), false},
      {418, "{}", CloudError::provider_error(418), false},
      {200, "not json", CloudError::provider_error(), true},
      {503, "{}", CloudError(CloudErrorKind::RateLimited), true},
      {504, "{}", CloudError(CloudErrorKind::Timeout), true},
      {404, "{}", CloudError(CloudErrorKind::ModelUnavailable), false},
      {413, "{}", CloudError::too_large(20480), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    CloudRequestRig rig;
    rig.gemini.answer_with(c.status, c.body);
    const CloudOutcome outcome = rig.send("hi");
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().error, c.error);
    EXPECT_EQ(outcome.error().retry_id.has_value(), c.parked);
    EXPECT_FALSE(outcome.error().needs_settings);
  }
}

TEST(CloudRequests, AKeyThatCannotBeLoadedSendsNothingAndIsNeverParked) {
  CloudRequestRig rig;
  rig.credentials.put(cloud_key_address(CloudProvider::Gemini), " \n\t ");
  EXPECT_EQ(rig.send("hi").error(), (CloudFailure{CloudError(CloudErrorKind::NoApiKey), std::nullopt, true}));

  rig.credentials.fail_reads(CredentialError{CredentialError::Kind::Unreachable, "Secret Service: no bus"});
  EXPECT_EQ(rig.send("hi").error(),
            (CloudFailure{CloudError(CloudErrorKind::KeyStoreUnavailable), std::nullopt, false}));
  EXPECT_TRUE(rig.gemini.requests().empty());
  EXPECT_EQ(rig.log.text(), "[kovi] cloud key read for gemini failed: Secret Service: no bus\n");
}

TEST(CloudRequests, ARetryGoesToTheFirstProviderAndModelWithAFreshKey) {
  CloudRequestRig rig;
  Settings settings = default_settings();
  settings.cloud_provider = CloudProvider::OpenAi;
  settings.cloud_model = "  gpt-first \n";
  rig.openai.answer_with(500, "{}");
  const CloudOutcome failed =
      run_cloud_action_request(rig.services(), settings, "Say hi", "be brief", std::nullopt);
  ASSERT_EQ(retry_id_of(failed), 1u);

  // The user switches provider and model, and replaces the key, before trying again.
  settings.cloud_provider = CloudProvider::Anthropic;
  settings.cloud_model = "claude-other";
  rig.credentials.put(cloud_key_address(CloudProvider::OpenAi), "oa-new-key");
  rig.openai.answer_with(200, std::string(openai_answer));
  const CloudOutcome answered = rig.retry(1);

  ASSERT_TRUE(answered);
  EXPECT_EQ(answered->model, "o-1");
  const auto sent = rig.openai.requests();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].body, sent[0].body);
  EXPECT_THAT(sent[1].body, HasSubstr(R"("model":"gpt-first")"));
  EXPECT_EQ(sent[1].header("authorization"), "Bearer oa-new-key");
  EXPECT_TRUE(rig.anthropic.requests().empty());
}

TEST(CloudRequests, ADismissedIdIsDeadAndItsInstructionForgotten) {
  CloudRequestRig rig;
  rig.gemini.answer_with(500, "{}");
  const auto id = retry_id_of(rig.send("hi"));
  rig.retries.instructions().remember(*id, "summarise this");
  rig.retries.dismiss(*id);
  rig.retries.dismiss(99);  // not parked: nothing happens
  EXPECT_EQ(rig.retries.instructions().take(*id), std::nullopt);
  EXPECT_EQ(rig.retry(*id).error().error.kind, CloudErrorKind::Malformed);
}

TEST(CloudRequests, ParkingForgetsTheInstructionsOfDroppedIds) {
  CloudRequestRig rig;
  rig.gemini.answer_with(500, "{}");
  for (std::uint64_t id = 1; id <= 4; ++id) {
    ASSERT_EQ(retry_id_of(rig.send("hi")), id);
    rig.retries.instructions().remember(id, "instruction " + std::to_string(id));
  }
  ASSERT_EQ(retry_id_of(rig.send("hi")), 5u);  // drops id 1
  EXPECT_EQ(rig.retries.instructions().take(1), std::nullopt);
  EXPECT_EQ(rig.retries.instructions().take(2), "instruction 2");
}

TEST(CloudRequests, TheConnectionTestSendsOnlyAFileTheCorePicked) {
  CloudRequestRig rig;
  test::TemporaryFolder folder;
  const std::string picture = (folder / "notes.txt").string();
  std::ofstream(picture, std::ios::binary) << std::string("\x89PNG\r\n\x1A\n", 8);
  PickedPaths picked;
  picked.remember(picture);
  const auto run = [&](std::string_view path) {
    nlohmann::json arguments{{"prompt", "What is this?"}, {"system", nullptr}, {"attachmentPath", path}};
    return run_cloud_action_command(rig.services(), default_settings(), picked, JsonNode(arguments)).value();
  };

  EXPECT_EQ(run((folder / "other.txt").string()),
            R"({"status":"failed","code":"unsupported_attachment","retry_id":null,"needs_settings":false})");
  EXPECT_EQ(rig.credentials.read_calls(), 0u);
  EXPECT_EQ(run(picture), R"({"status":"ok","text":"Hola","truncated":false,"model":"g-1",)"
                          R"("input_tokens":0,"output_tokens":0})");
  const auto sent = rig.gemini.requests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_THAT(sent[0].body, HasSubstr(R"({"inlineData":{"mimeType":"image/png","data":"iVBORw0KGgo="}})"));
  EXPECT_EQ(sent[0].path, "/v1beta/models/gemini-flash-lite-latest:generateContent");
}

TEST(CloudRequests, AnAnswerOverTheCapFailsCleanlyAsOneThatIsNotJson) {
  CloudRequestRig rig;
  std::string huge = R"({"candidates":[{"content":{"parts":[{"text":")";
  huge.append(cloud_answer_max_bytes, 'a');
  huge += R"("}]}}]})";
  rig.gemini.answer_with(200, std::move(huge));

  ::testing::internal::CaptureStderr();
  const CloudOutcome outcome = rig.send("hi");
  const std::string provider_log = ::testing::internal::GetCapturedStderr();

  ASSERT_FALSE(outcome);
  EXPECT_EQ(outcome.error().error, CloudError::provider_error());
  EXPECT_EQ(outcome.error().retry_id, 1u);
  EXPECT_EQ(provider_log,
            "[kovi] gemini response was not valid JSON: the answer is longer than 16777216 bytes\n");
}

}  // namespace
}  // namespace nuvra
