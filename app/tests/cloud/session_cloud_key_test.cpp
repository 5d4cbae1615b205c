// A provider key through the session's real Secret Service (gnome-keyring): the hub stores it, the next
// cloud request reads it and sends it to a loopback HTTPS stand-in, and after its removal a request
// fails for want of a key without reaching the provider.
#include <gtest/gtest.h>

#include <memory>

#include "app/cloud/cloud_api_keys.h"
#include "app/cloud/cloud_requests.h"
#include "app/cloud/gemini_client.h"
#include "app/commands/cloud_key_commands.h"
#include "app/tests/net/loopback_http_server.h"
#include "app/tests/net/test_certificate_authority.h"
#include "app/tests/support/captured_log.h"
#include "core/json/strict_json.h"
#include "core/tests/support/temporary_folder.h"
#include "platform/fake/fake_clock.h"
#include "platform/linux/secret_service_credential_store.h"

namespace nuvra {
namespace {

std::string key_command(std::expected<CommandAnswer, JsonError> reply) {
  if (!reply) return "(argument error)";
  return reply->has_value() ? **reply : "(refused) " + reply->error().text;
}

TEST(SessionCloudKey, AStoredKeyTravelsToTheProviderAndItsRemovalStopsTheNextRequest) {
  SecretServiceCredentialStore keyring;
  test::CapturedLog log;
  const auto arguments =
      parse_strict_json(R"({"provider": "gemini", "key": "  AIzaSession-Key-7x9Q\n"})").value();
  // A leftover of an earlier run would be taken for the user's key.
  (void)keyring.delete_secret(cloud_key_address(CloudProvider::Gemini));

  EXPECT_EQ(key_command(set_cloud_key_command(keyring, JsonNode(arguments), log.file())),
            R"({"has_key":true,"hint":"…7x9Q"})");

  test::TemporaryFolder folder;
  test::TestCertificateAuthority authority("nuvra session authority");
  authority.write_pem(folder / "authority.pem");
  const test::TestCertificate certificate = authority.issue_server_certificate("IP:127.0.0.1");
  test::LoopbackHttpServer provider(
      [](const httplib::Request&, httplib::Response& response) {
        response.set_content(R"({"candidates":[{"content":{"parts":[{"text":"Hola"}]}}]})",
                             "application/json");
      },
      std::make_unique<httplib::SSLServer>(certificate.certificate.get(), certificate.key.get()), "https");
  const GeminiClient client(provider.base_url(),
                            {.ca_file = folder / "authority.pem", .allow_plain_http = false});
  test::FakeClock clock;
  CloudRetryList retries(clock);
  const CloudRequestServices services{
      keyring, retries, [&](CloudProvider) -> const CloudProviderApi& { return client; }, log.file()};
  CloudRequest request;
  request.messages.push_back({"Say hi", CloudRole::User});
  request.model = "gemini-flash-lite-latest";

  const CloudOutcome answered = perform_cloud_request(services, request, CloudProvider::Gemini);
  ASSERT_TRUE(answered) << cloud_error_code(answered.error().error.kind);
  EXPECT_EQ(answered->text, "Hola");
  ASSERT_EQ(provider.requests().size(), 1u);
  EXPECT_EQ(provider.requests()[0].header("x-goog-api-key"), "AIzaSession-Key-7x9Q");

  EXPECT_EQ(key_command(delete_cloud_key_command(keyring, JsonNode(arguments), log.file())),
            R"({"has_key":false,"hint":null})");
  const CloudOutcome without_key = perform_cloud_request(services, request, CloudProvider::Gemini);
  ASSERT_FALSE(without_key);
  EXPECT_EQ(without_key.error(), (CloudFailure{CloudError(CloudErrorKind::NoApiKey), std::nullopt, true}));
  EXPECT_EQ(provider.requests().size(), 1u);
  EXPECT_EQ(log.text().find("AIzaSession"), std::string::npos);
}

}  // namespace
}  // namespace nuvra
