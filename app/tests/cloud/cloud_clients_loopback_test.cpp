#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/cloud/anthropic_client.h"
#include "app/cloud/gemini_client.h"
#include "app/cloud/openai_client.h"
#include "app/tests/cloud/cloud_status_rows.h"
#include "app/tests/cloud/cloud_test_support.h"
#include "app/tests/net/loopback_http_server.h"
#include "app/tests/net/test_certificate_authority.h"
#include "core/runtime/report_redaction.h"
#include "core/tests/support/temporary_folder.h"

namespace nuvra {
namespace {

using namespace std::chrono_literals;
using test::as_json;
using test::LoopbackHttpServer;
using test::parse_json;

using test::plain_loopback;

// A stand-in for a provider: answers every request with the answer the test set last, and keeps the
// raw request target (the recorded path is already percent-decoded).
class ScriptedProvider {
 public:
  struct Answer {
    int status = 200;
    std::string body;
    bool cut_off = false;  // promise more than the body, send the body, then drop the connection
    std::chrono::milliseconds delay{0};
  };

  ScriptedProvider()
      : server_([this](const httplib::Request& request, httplib::Response& response) {
          answer(request, response);
        }) {}

  void answer_with(Answer answer) {
    std::lock_guard lock(mutex_);
    answer_ = std::move(answer);
  }
  std::string base_url() const { return server_.base_url(); }
  std::vector<test::RecordedRequest> requests() const { return server_.requests(); }
  std::vector<std::string> targets() const {
    std::lock_guard lock(mutex_);
    return targets_;
  }

 private:
  void answer(const httplib::Request& request, httplib::Response& response) {
    Answer answer;
    {
      std::lock_guard lock(mutex_);
      targets_.push_back(request.target);
      answer = answer_;
    }
    std::this_thread::sleep_for(answer.delay);
    response.status = answer.status;
    if (!answer.cut_off) {
      response.set_content(answer.body, "application/json");
      return;
    }
    response.set_content_provider(
        answer.body.size() + 100, "application/json",
        [body = answer.body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
          if (offset > 0) return false;
          sink.write(body.data(), body.size());
          return true;
        });
  }

  mutable std::mutex mutex_;
  Answer answer_;
  std::vector<std::string> targets_;
  LoopbackHttpServer server_;  // last: stopped before the members its handler uses
};

// What differs between the three providers on the wire.
struct ProviderUnderTest {
  std::string_view id;
  std::function<std::unique_ptr<CloudProviderApi>(std::string base_url)> make;
  std::string_view target;  // for the model "m"
  std::function<std::vector<std::pair<std::string, std::string>>(const std::string& key)> key_headers;
  std::function<nlohmann::ordered_json(const CloudRequest&)> body;
  std::function<std::vector<test::CloudStatusRow>()> status_rows;
  std::string_view answer;  // a successful answer...
  CloudReply reply;         // ...and what it reads as
  std::string_view refusal_with_text;
};

std::vector<ProviderUnderTest> providers() {
  return {
      {.id = "gemini",
       .make =
           [](std::string base) { return std::make_unique<GeminiClient>(std::move(base), plain_loopback); },
       .target = "/v1beta/models/m:generateContent",
       .key_headers =
           [](const std::string& key) {
             return std::vector<std::pair<std::string, std::string>>{{"x-goog-api-key", key}};
           },
       .body = gemini_request_body,
       .status_rows = test::gemini_status_rows,
       .answer =
           R"({"candidates":[{"content":{"parts":[{"text":"Hola"},{"text":" mundo"}]},"finishReason":"MAX_TOKENS"}],
                     "usageMetadata":{"promptTokenCount":11,"candidatesTokenCount":2},"modelVersion":"gemini-x"})",
       .reply = {"Hola mundo", "gemini-x", 11, 2, true},
       .refusal_with_text =
           R"({"candidates":[{"content":{"parts":[{"text":"x"}]},"finishReason":"SAFETY"}]})"},
      {.id = "openai",
       .make =
           [](std::string base) { return std::make_unique<OpenAiClient>(std::move(base), plain_loopback); },
       .target = "/v1/chat/completions",
       .key_headers =
           [](const std::string& key) {
             return std::vector<std::pair<std::string, std::string>>{{"authorization", "Bearer " + key}};
           },
       .body = openai_request_body,
       .status_rows = test::openai_status_rows,
       .answer = R"({"model":"gpt-x","choices":[{"message":{"content":"Hola mundo"},"finish_reason":"stop"}],
                     "usage":{"prompt_tokens":11,"completion_tokens":2}})",
       .reply = {"Hola mundo", "gpt-x", 11, 2, false},
       .refusal_with_text = R"({"choices":[{"message":{"content":"x"},"finish_reason":"content_filter"}]})"},
      {.id = "anthropic",
       .make =
           [](std::string base) {
             return std::make_unique<AnthropicClient>(std::move(base), plain_loopback);
           },
       .target = "/v1/messages",
       .key_headers =
           [](const std::string& key) {
             return std::vector<std::pair<std::string, std::string>>{{"x-api-key", key},
                                                                     {"anthropic-version", "2023-06-01"}};
           },
       .body = anthropic_request_body,
       .status_rows = test::anthropic_status_rows,
       .answer =
           R"({"model":"claude-x","content":[{"type":"text","text":"Hola mundo"}],"stop_reason":"end_turn",
                     "usage":{"input_tokens":11,"output_tokens":2}})",
       .reply = {"Hola mundo", "claude-x", 11, 2, false},
       .refusal_with_text = R"({"content":[{"type":"text","text":"x"}],"stop_reason":"refusal"})"},
  };
}

// The key headers every provider could use, so a test can see that only the provider's own went out.
constexpr std::string_view every_key_header[] = {"x-goog-api-key", "authorization", "x-api-key",
                                                 "anthropic-version"};

const std::string api_key = "nk-Test_Key.42";

struct Outcome {
  std::expected<CloudReply, CloudError> result;
  std::string log;
};

Outcome complete_logged(const CloudProviderApi& client, const CloudRequest& request,
                        const std::string& key = api_key) {
  ::testing::internal::CaptureStderr();
  auto result = client.complete(key, request);
  return {std::move(result), ::testing::internal::GetCapturedStderr()};
}

TEST(CloudClientsLoopback, SendOneExactPostAndReadTheAnswer) {
  for (const ProviderUnderTest& provider : providers()) {
    SCOPED_TRACE(provider.id);
    ScriptedProvider server;
    server.answer_with({.status = 200, .body = std::string(provider.answer)});
    const auto client = provider.make(server.base_url());
    const CloudRequest request = test::request_with_every_attachment();

    const Outcome outcome = complete_logged(*client, request);

    ASSERT_TRUE(outcome.result.has_value()) << cloud_error_code(outcome.result.error().kind);
    EXPECT_EQ(*outcome.result, provider.reply);
    EXPECT_EQ(outcome.log, "");
    const auto received = server.requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(server.targets(), std::vector<std::string>{std::string(provider.target)});
    EXPECT_EQ(received[0].header("content-type"), "application/json");
    const auto own_headers = provider.key_headers(api_key);
    for (std::string_view name : every_key_header) {
      std::string expected;
      for (const auto& [own_name, value] : own_headers) {
        if (own_name == name) expected = value;
      }
      EXPECT_EQ(received[0].header(std::string(name)), expected) << name;
    }
    EXPECT_EQ(parse_json(received[0].body), as_json(provider.body(request)));
  }
}

TEST(CloudClientsLoopback, GeminiModelTravelsAsOneEncodedPathSegment) {
  ScriptedProvider server;
  server.answer_with({.status = 404, .body = ""});
  const GeminiClient client(server.base_url(), plain_loopback);
  const Outcome outcome = complete_logged(client, test::user_request("x", "../files/x y?alt=sse#z"));

  EXPECT_EQ(outcome.result.error(), CloudError(CloudErrorKind::ModelUnavailable));
  EXPECT_EQ(server.targets(),
            std::vector<std::string>{"/v1beta/models/..%2Ffiles%2Fx%20y%3Falt%3Dsse%23z:generateContent"});
}

TEST(CloudClientsLoopback, EveryStatusRowIsClassifiedAndLoggedWithTheRedactedBody) {
  for (const ProviderUnderTest& provider : providers()) {
    ScriptedProvider server;
    const auto client = provider.make(server.base_url());
    for (const test::CloudStatusRow& row : provider.status_rows()) {
      SCOPED_TRACE(std::string(provider.id) + " " + std::to_string(row.status) + " " + std::string(row.body));
      server.answer_with({.status = row.status, .body = std::string(row.body)});
      const Outcome outcome = complete_logged(*client, test::user_request("x"));

      ASSERT_FALSE(outcome.result.has_value());
      EXPECT_EQ(outcome.result.error(), row.error);
      EXPECT_EQ(outcome.log, "[kovi] " + std::string(provider.id) + " request failed: http " +
                                 std::to_string(row.status) + " -> " +
                                 std::string(cloud_error_code(row.error.kind)) + " · " +
                                 redact_for_report(row.body) + "\n");
    }
  }
}

TEST(CloudClientsLoopback, ErrorBodiesAreLoggedRedactedAndCut) {
  ScriptedProvider server;
  server.answer_with(
      {.status = 500,
       .body = "upstream https://internal.example/x failed for ann@example.com\nkey sk-abcdefgh12345678 " +
               std::string(300, 'z')});
  const OpenAiClient client(server.base_url(), plain_loopback);
  const Outcome outcome = complete_logged(client, test::user_request("x"));

  EXPECT_EQ(outcome.result.error(), CloudError::provider_error(500));
  const std::string prefix =
      "[kovi] openai request failed: http 500 -> provider_error · upstream <url> failed for <email> key "
      "<key> z";
  ASSERT_EQ(outcome.log.substr(0, prefix.size()), prefix);
  EXPECT_EQ(outcome.log.size(),
            std::string("[kovi] openai request failed: http 500 -> provider_error · ").size() + 200 + 1);
  EXPECT_EQ(outcome.log.find('\n'), outcome.log.size() - 1);
}

TEST(CloudClientsLoopback, AnErrorBodyCutOffCountsAsEmpty) {
  ScriptedProvider server;
  server.answer_with({.status = 400, .body = "API_KEY_INVALID", .cut_off = true});
  const GeminiClient client(server.base_url(), plain_loopback);
  const Outcome outcome = complete_logged(client, test::user_request("x"));

  EXPECT_EQ(outcome.result.error(), CloudError(CloudErrorKind::Malformed));
  EXPECT_EQ(outcome.log, "[kovi] gemini request failed: http 400 -> malformed · \n");
}

TEST(CloudClientsLoopback, RefusalsWinOverTheText) {
  for (const ProviderUnderTest& provider : providers()) {
    SCOPED_TRACE(provider.id);
    ScriptedProvider server;
    server.answer_with({.status = 200, .body = std::string(provider.refusal_with_text)});
    const Outcome outcome = complete_logged(*provider.make(server.base_url()), test::user_request("x"));
    EXPECT_EQ(outcome.result.error(), CloudError(CloudErrorKind::ContentRejected));
    EXPECT_EQ(outcome.log, "");
  }
}

TEST(CloudClientsLoopback, AnUnreadableSuccessIsAProviderErrorWithoutStatus) {
  for (const ProviderUnderTest& provider : providers()) {
    const std::string parse_line = "[kovi] " + std::string(provider.id) + " response was not valid JSON: ";
    ScriptedProvider server;
    const auto client = provider.make(server.base_url());
    const struct {
      const char* name;
      ScriptedProvider::Answer answer;
    } cases[] = {
        {"not JSON", {.status = 200, .body = "<html>busy</html>"}},
        {"empty", {.status = 200, .body = ""}},
        {"JSON cut off mid-way", {.status = 200, .body = std::string(provider.answer), .cut_off = true}},
        {"a whole answer cut off before the promised end",
         {.status = 200, .body = std::string(provider.answer).substr(0, 20), .cut_off = true}},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(provider.id) + ": " + c.name);
      server.answer_with(c.answer);
      const Outcome outcome = complete_logged(*client, test::user_request("x"));

      EXPECT_EQ(outcome.result.error(), CloudError::provider_error());
      ASSERT_EQ(outcome.log.substr(0, parse_line.size()), parse_line);
      EXPECT_GT(outcome.log.size(), parse_line.size() + 1);
      EXPECT_EQ(outcome.log.find('\n'), outcome.log.size() - 1);
    }
  }
}

// The parse error of an unreadable answer quotes the answer's keys: the log holds them only as an
// error body would be, redacted and cut.
TEST(CloudClientsLoopback, AnUnreadableAnswerIsLoggedOnlyRedactedAndCut) {
  const std::string quoted = "ann@example.com " + std::string(300, 'q');
  const std::string body = R"({"choices":1,")" + quoted + R"(":1,")" + quoted + R"(":2})";
  ScriptedProvider server;
  server.answer_with({.status = 200, .body = body});
  const OpenAiClient client(server.base_url(), plain_loopback);
  const Outcome outcome = complete_logged(client, test::user_request("x"));

  EXPECT_EQ(outcome.result.error(), CloudError::provider_error());
  const std::string parse_line = "[kovi] openai response was not valid JSON: ";
  ASSERT_EQ(outcome.log.substr(0, parse_line.size()), parse_line);
  EXPECT_EQ(outcome.log.find("ann@example.com"), std::string::npos) << outcome.log;
  EXPECT_NE(outcome.log.find("<email>"), std::string::npos) << outcome.log;
  EXPECT_LE(outcome.log.size(), parse_line.size() + max_redacted_bytes + 1);
  EXPECT_EQ(outcome.log.find('\n'), outcome.log.size() - 1);
}

TEST(CloudClientsLoopback, ConnectionRefusedIsNetwork) {
  std::string closed_url;
  {
    ScriptedProvider server;
    closed_url = server.base_url();
  }
  for (const ProviderUnderTest& provider : providers()) {
    SCOPED_TRACE(provider.id);
    const Outcome outcome = complete_logged(*provider.make(closed_url), test::user_request("x"));

    EXPECT_EQ(outcome.result.error(), CloudError(CloudErrorKind::Network));
    const std::string prefix = "[kovi] " + std::string(provider.id) + " request failed: network (";
    ASSERT_EQ(outcome.log.substr(0, prefix.size()), prefix);
    EXPECT_TRUE(outcome.log.ends_with(")\n"));
  }
}

TEST(CloudClientsLoopback, NoStatusWithinTheRequestTimeoutIsTimeout) {
  ScriptedProvider server;
  server.answer_with({.status = 200, .body = "{}", .delay = 1s});
  for (const ProviderUnderTest& provider : providers()) {
    SCOPED_TRACE(provider.id);
    CloudRequest request = test::user_request("x");
    request.timeout = 150ms;
    const Outcome outcome = complete_logged(*provider.make(server.base_url()), request);

    EXPECT_EQ(outcome.result.error(), CloudError(CloudErrorKind::Timeout));
    const std::string prefix = "[kovi] " + std::string(provider.id) + " request failed: timeout (";
    ASSERT_EQ(outcome.log.substr(0, prefix.size()), prefix);
    EXPECT_TRUE(outcome.log.ends_with(")\n"));
  }
  // A zero time-out still ends: the transport alone would wait forever.
  CloudRequest request = test::user_request("x");
  request.timeout = 0ms;
  EXPECT_EQ(complete_logged(OpenAiClient(server.base_url(), plain_loopback), request).result.error(),
            CloudError(CloudErrorKind::Timeout));
}

TEST(CloudClientsLoopback, LimitsAreCheckedInOrderBeforeAnythingIsSent) {
  const auto text_of = [](std::uint64_t size) {
    return CloudAttachment(CloudTextAttachment{"t.txt", std::string(static_cast<std::size_t>(size), 'x')});
  };
  for (const ProviderUnderTest& provider : providers()) {
    ScriptedProvider server;
    server.answer_with({.status = 200, .body = std::string(provider.answer)});
    const auto client = provider.make(server.base_url());
    const ProviderLimits limits = client->limits();
    const auto with = [](std::vector<CloudAttachment> attachments, std::string model = "m") {
      CloudRequest request = test::user_request("x", std::move(model));
      request.attachments = std::move(attachments);
      return request;
    };
    // Files as large as allowed each, making up `total` together.
    const auto files_summing_to = [&](std::uint64_t total) {
      std::vector<CloudAttachment> files;
      for (; total > limits.max_attachment_bytes; total -= limits.max_attachment_bytes) {
        files.push_back(text_of(limits.max_attachment_bytes));
      }
      files.push_back(text_of(total));
      return files;
    };
    const std::optional<CloudError> sent;
    const struct {
      const char* name;
      CloudRequest request;
      std::optional<CloudError> error;
    } cases[] = {
        {"a blank model before a file over its limit", with({text_of(limits.max_attachment_bytes + 1)}, " "),
         CloudError(CloudErrorKind::Malformed)},
        {"one file more than allowed",
         with(std::vector<CloudAttachment>(limits.max_attachments + 1, text_of(1))),
         CloudError::too_large(limit_kb_of(limits.max_total_bytes))},
        {"a file one byte over its limit", with({text_of(limits.max_attachment_bytes + 1)}),
         CloudError::too_large(limit_kb_of(limits.max_attachment_bytes))},
        {"files within their own limit, one byte over the total",
         with(files_summing_to(limits.max_total_bytes + 1)),
         CloudError::too_large(limit_kb_of(limits.max_total_bytes))},
        {"files exactly at the total", with(files_summing_to(limits.max_total_bytes)), sent},
        {"as many files as allowed", with(std::vector<CloudAttachment>(limits.max_attachments, text_of(1))),
         sent},
        {"a file exactly at its limit", with({text_of(limits.max_attachment_bytes)}), sent},
        // An image counts its base64 text: 3 bytes count 4.
        {"an image whose base64 is exactly at the file limit",
         with({CloudImageAttachment{ImageFormat::Png, Bytes(limits.max_attachment_bytes / 4 * 3)}}), sent},
        {"an image whose base64 is 4 bytes over",
         with({CloudImageAttachment{ImageFormat::Png, Bytes(limits.max_attachment_bytes / 4 * 3 + 1)}}),
         CloudError::too_large(limit_kb_of(limits.max_attachment_bytes))},
    };
    std::size_t expected_requests = 0;
    for (const auto& c : cases) {
      // Sending tens of MiB costs seconds; the refusals matter for all three, the requests at the
      // boundaries are sent to the provider with the smallest limits only.
      if (!c.error && provider.id != "openai") continue;
      SCOPED_TRACE(std::string(provider.id) + ": " + c.name);
      const Outcome outcome = complete_logged(*client, c.request);
      if (c.error) {
        ASSERT_FALSE(outcome.result.has_value());
        EXPECT_EQ(outcome.result.error(), *c.error);
        EXPECT_EQ(outcome.log, "");
      } else {
        EXPECT_TRUE(outcome.result.has_value());
        ++expected_requests;
      }
      EXPECT_EQ(server.targets().size(), expected_requests);
    }
  }
}

TEST(CloudClientsLoopback, TheKeyNeverReachesALogLine) {
  // A key of no known shape, which only the client itself can recognise, quoted back in every way a
  // service or the transport could.
  const std::string key = "nuvra-secret 42";
  const ScriptedProvider::Answer answers[] = {
      {.status = 401, .body = "invalid key: " + key},
      {.status = 400,
       .body = R"({"error":{"type":"invalid_request_error","message":"key )" + key + R"( is bad"}})"},
      {.status = 500, .body = std::string(190, 'a') + key},  // would be cut in the middle of the key
      {.status = 200, .body = key},
      {.status = 200, .body = "{\"" + key + "\":1,\"" + key + "\":2}"},
      {.status = 200, .body = "{\"echo\":\"" + key + "\"", .cut_off = true},
  };
  for (const ProviderUnderTest& provider : providers()) {
    ScriptedProvider server;
    const auto client = provider.make(server.base_url());
    std::string logs;
    for (const auto& answer : answers) {
      server.answer_with(answer);
      logs += complete_logged(*client, test::user_request("x"), key).log;
    }
    // A key holding a line break is refused by the transport before anything is sent.
    logs += complete_logged(*client, test::user_request("x"), key + "\r\nx-extra: 1").log;
    SCOPED_TRACE(logs);
    EXPECT_EQ(std::count(logs.begin(), logs.end(), '\n'), std::ssize(answers) + 1);
    EXPECT_EQ(logs.find("nuvra-"), std::string::npos);
    EXPECT_EQ(logs.find("secret 42"), std::string::npos);
    EXPECT_EQ(server.requests().size(), std::size(answers));
  }
}

TEST(CloudClientsLoopback, HttpsAnswersOnlyFromAServerTheClientCanVerify) {
  test::TemporaryFolder folder;
  test::TestCertificateAuthority trusted("nuvra test authority");
  test::TestCertificateAuthority stranger("another authority");
  trusted.write_pem(folder / "trusted.pem");
  const HttpClientOptions trusting{.ca_file = folder / "trusted.pem", .allow_plain_http = false};
  for (test::TestCertificateAuthority* authority : {&trusted, &stranger}) {
    const test::TestCertificate certificate = authority->issue_server_certificate("IP:127.0.0.1");
    LoopbackHttpServer server(
        [](const httplib::Request&, httplib::Response& response) {
          response.set_content(R"({"content":[{"type":"text","text":"ok"}]})", "application/json");
        },
        std::make_unique<httplib::SSLServer>(certificate.certificate.get(), certificate.key.get()), "https");
    const AnthropicClient client(server.base_url(), trusting);
    const Outcome outcome = complete_logged(client, test::user_request("x"));

    if (authority == &trusted) {
      ASSERT_TRUE(outcome.result.has_value());
      EXPECT_EQ(outcome.result->text, "ok");
    } else {
      EXPECT_EQ(outcome.result.error(), CloudError(CloudErrorKind::Network));
      EXPECT_TRUE(outcome.log.starts_with("[kovi] anthropic request failed: network (")) << outcome.log;
      EXPECT_TRUE(server.requests().empty());
    }
  }
}

}  // namespace
}  // namespace nuvra
