#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include "app/net/https_post.h"
#include "app/tests/net/loopback_http_server.h"
#include "app/tests/net/test_certificate_authority.h"
#include "core/tests/support/temporary_folder.h"

namespace nuvra {
namespace {

using namespace std::chrono_literals;
using test::LoopbackHttpServer;

using test::plain_loopback;

// The body holds a letter that takes two bytes in UTF-8, so a length counted in characters would
// cut it short. The default of 5 s is far more than a loopback answer needs; only the timeout test
// shortens it.
HttpPostRequest post_to(const std::string& url, std::chrono::milliseconds timeout = 5s) {
  return HttpPostRequest{.url = url,
                         .headers = {{"content-type", "application/json"}, {"x-api-key", "sk-test"}},
                         .body = R"({"hello":"wörld"})",
                         .timeout = timeout};
}

TEST(HttpsPost, SendsBodyAndHeadersAndAnswersStatusAndBody) {
  struct Case {
    int status;
    std::string body;
  };
  // 503 and 404 are answers like 200: the caller gets the status and body and decides for itself.
  // The last case has an empty body, which must not count as a body error.
  for (const Case& c : {Case{200, R"({"ok":true})"}, Case{503, "busy"}, Case{404, ""}}) {
    LoopbackHttpServer server([&](const httplib::Request&, httplib::Response& response) {
      response.status = c.status;
      response.set_content(c.body, "text/plain");
    });
    auto answer = https_post(post_to(server.base_url() + "/v1/messages"), plain_loopback);

    ASSERT_TRUE(answer.has_value()) << answer.error().text;
    EXPECT_EQ(answer->status, c.status);
    EXPECT_EQ(answer->body, c.body);
    EXPECT_FALSE(answer->body_error.has_value());
    const auto received = server.requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].path, "/v1/messages");
    EXPECT_EQ(received[0].body, R"({"hello":"wörld"})");
    EXPECT_EQ(received[0].header("content-type"), "application/json");
    EXPECT_EQ(received[0].header("x-api-key"), "sk-test");
    // With an Expect header the client may hold back the body until the server tells it to go on,
    // which costs time on each request.
    EXPECT_EQ(received[0].header("Expect"), "");
  }
}

TEST(HttpsPost, RefusesBeforeSendingWhatCouldChangeTheRequest) {
  // Only there to be missed: it gives the requests a working address, so an empty request list at
  // the end shows that they were stopped by the client.
  LoopbackHttpServer server([](const httplib::Request&, httplib::Response&) {});
  struct Case {
    const char* name;
    HttpPostRequest request;
    HttpClientOptions options;
  };
  HttpPostRequest injected = post_to(server.base_url());
  // Written out as it stands, this value would end its own line and add a second header, x-admin,
  // to the request.
  injected.headers.push_back({"x-api-key", "sk-test\r\nx-admin: yes"});
  HttpPostRequest unnamed = post_to(server.base_url());
  unnamed.headers.push_back({"", "value"});
  const Case cases[] = {
      {"plain http without the test option", post_to(server.base_url()), HttpClientOptions{}},
      {"another scheme", post_to("file:///etc/passwd"), plain_loopback},
      {"a line break in a header value", injected, plain_loopback},
      {"an unnamed header", unnamed, plain_loopback},
  };
  for (const Case& c : cases) {
    auto answer = https_post(c.request, c.options);
    ASSERT_FALSE(answer.has_value()) << c.name;
    EXPECT_EQ(answer.error().kind, HttpFailureKind::InvalidRequest) << c.name;
  }
  EXPECT_TRUE(server.requests().empty());
}

TEST(HttpsPost, ConnectionRefusedIsANetworkFailure) {
  // Filled inside the block below and used after it, when the server has been destroyed and
  // nothing listens at that address any more.
  std::string closed_url;
  {
    LoopbackHttpServer server([](const httplib::Request&, httplib::Response&) {});
    closed_url = server.base_url();
  }
  auto answer = https_post(post_to(closed_url), plain_loopback);

  ASSERT_FALSE(answer.has_value());
  EXPECT_EQ(answer.error().kind, HttpFailureKind::Network);
  EXPECT_FALSE(answer.error().text.empty());
}

TEST(HttpsPost, NoStatusWithinTheTimeoutIsATimeout) {
  LoopbackHttpServer server([](const httplib::Request&, httplib::Response& response) {
    // Ten times the client's limit of 100 ms, so a slow machine does not turn this into a success.
    std::this_thread::sleep_for(1s);
    response.set_content("late", "text/plain");
  });
  auto answer = https_post(post_to(server.base_url(), 100ms), plain_loopback);

  ASSERT_FALSE(answer.has_value());
  EXPECT_EQ(answer.error().kind, HttpFailureKind::Timeout);
}

TEST(HttpsPost, ABodyCutOffAfterTheStatusIsAResponseWithABodyError) {
  LoopbackHttpServer server([](const httplib::Request&, httplib::Response& response) {
    // Promise 100 bytes, deliver 10, then drop the connection.
    response.set_content_provider(100, "application/json", [](std::size_t offset, std::size_t, auto& sink) {
      // The second call comes with offset 10; returning false there ends the response 90 bytes
      // short.
      if (offset > 0) return false;
      sink.write(R"({"text":"h)", 10);
      return true;
    });
  });
  auto answer = https_post(post_to(server.base_url()), plain_loopback);

  // The status came through before the break, so this is an answer: the ten bytes received are
  // kept, and body_error tells the caller that they are not the whole body.
  ASSERT_TRUE(answer.has_value()) << answer.error().text;
  EXPECT_EQ(answer->status, 200);
  EXPECT_EQ(answer->body, R"({"text":"h)");
  EXPECT_TRUE(answer->body_error.has_value());
}

// A TLS server on 127.0.0.1 with the given certificate, answering "secure".
std::unique_ptr<LoopbackHttpServer> tls_server(const test::TestCertificate& certificate) {
  // Reads the raw certificate and key out of the given object, which the caller keeps alive in
  // this test for as long as the server runs.
  auto server = std::make_unique<httplib::SSLServer>(certificate.certificate.get(), certificate.key.get());
  EXPECT_TRUE(server->is_valid());
  return std::make_unique<LoopbackHttpServer>(
      [](const httplib::Request&, httplib::Response& response) {
        response.set_content("secure", "text/plain");
      },
      std::move(server), "https");
}

TEST(HttpsPost, TrustsOnlyCertificatesItCanVerify) {
  test::TemporaryFolder folder;
  test::TestCertificateAuthority trusted("nuvra test authority");
  test::TestCertificateAuthority stranger("another authority");
  const std::filesystem::path trusted_ca = folder / "trusted.pem";
  const std::filesystem::path stranger_ca = folder / "stranger.pem";
  trusted.write_pem(trusted_ca);
  stranger.write_pem(stranger_ca);
  const test::TestCertificate for_loopback = trusted.issue_server_certificate("IP:127.0.0.1");
  // Signed by the trusted authority, so the host name is the only thing wrong with it.
  const test::TestCertificate for_another_host = trusted.issue_server_certificate("DNS:api.example.com");
  const test::TestCertificate from_stranger = stranger.issue_server_certificate("IP:127.0.0.1");

  struct Case {
    const char* name;
    const test::TestCertificate& certificate;
    std::string ca_file;
    bool answers;
  };
  // The first row is the one that works, and each other row departs from it in a single point,
  // either the certificate or the trusted authority. A refusal can therefore be put down to that
  // point.
  const Case cases[] = {
      {"signed by the trusted authority", for_loopback, trusted_ca, true},
      {"signed by an authority the client does not trust", from_stranger, trusted_ca, false},
      {"the test authority is in no system trust store", for_loopback, "", false},
      {"trusted, but issued for another host", for_another_host, trusted_ca, false},
      {"trusting only another authority", for_loopback, stranger_ca, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto server = tls_server(c.certificate);
    const auto answer =
        https_post(post_to(server->base_url() + "/v1/messages"), HttpClientOptions{.ca_file = c.ca_file});
    if (c.answers) {
      ASSERT_TRUE(answer.has_value()) << answer.error().text;
      EXPECT_EQ(answer->status, 200);
      EXPECT_EQ(answer->body, "secure");
      EXPECT_EQ(server->requests().size(), 1u);
    } else {
      ASSERT_FALSE(answer.has_value());
      // A certificate that cannot be verified is reported like any other connection failure; the
      // caller gets no separate kind for it.
      EXPECT_EQ(answer.error().kind, HttpFailureKind::Network);
      EXPECT_FALSE(answer.error().text.empty());
      // The handshake fails before the request goes out, so the x-api-key header never reaches a
      // server that could not prove who it is.
      EXPECT_TRUE(server->requests().empty());
    }
  }
}

}  // namespace
}  // namespace nuvra
