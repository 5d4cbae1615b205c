#include "app/net/https_post.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/net/curl_client.h"

namespace nuvra {
namespace {

struct HeaderListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, HeaderListDeleter>;

// A line break or NUL inside a header would let a value (an API key pasted with its newline, say)
// start a header line of its own.
bool is_safe_header_text(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// Where the body goes, and how much of it may come.
struct BodySink {
  std::string& body;
  std::optional<std::size_t> limit;
  bool over_limit = false;
};

// Answering fewer bytes than were handed over makes libcurl end the transfer with a write error.
std::size_t append_to_body(char* data, std::size_t size, std::size_t count, void* target) {
  auto& sink = *static_cast<BodySink*>(target);
  const std::size_t received = size * count;
  if (sink.limit && received > *sink.limit - sink.body.size()) {
    sink.over_limit = true;
    return 0;
  }
  sink.body.append(data, received);
  return received;
}

}  // namespace

std::expected<HttpResponse, HttpFailure> https_post(const HttpPostRequest& request,
                                                    const HttpClientOptions& options,
                                                    std::optional<std::size_t> max_body_bytes) {
  const bool https = starts_with_scheme(request.url, "https");
  const bool plain_http = options.allow_plain_http && starts_with_scheme(request.url, "http");
  if (!https && !plain_http) {
    return std::unexpected(HttpFailure{HttpFailureKind::InvalidRequest, "only https addresses are allowed"});
  }

  HeaderList headers;
  for (const HttpHeader& header : request.headers) {
    if (!is_safe_header_text(header.name) || !is_safe_header_text(header.value) || header.name.empty()) {
      return std::unexpected(
          HttpFailure{HttpFailureKind::InvalidRequest, "a header holds a line break or is unnamed"});
    }
    const std::string line = header.name + ": " + header.value;
    curl_slist* extended = curl_slist_append(headers.get(), line.c_str());
    if (extended == nullptr) return std::unexpected(HttpFailure{HttpFailureKind::Network, "out of memory"});
    headers.release();
    headers.reset(extended);
  }
  // Without this libcurl waits for a "100 Continue" before sending larger bodies, which costs a second
  // against servers that never send one.
  if (curl_slist* extended = curl_slist_append(headers.get(), "Expect:")) {
    headers.release();
    headers.reset(extended);
  }

  const auto client = new_curl_client(request.url, plain_http ? "http" : "https", options);
  if (!client) return std::unexpected(HttpFailure{HttpFailureKind::Network, "cannot create an HTTP client"});
  CURL* curl = client->handle.get();

  HttpResponse response;
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
  curl_easy_setopt(curl, CURLOPT_POST, 1L);
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
  BodySink body{response.body, max_body_bytes};
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, append_to_body);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);

  const CURLcode result = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  if (status <= 0 || status > 0xFFFF) {
    const HttpFailureKind kind =
        result == CURLE_OPERATION_TIMEDOUT ? HttpFailureKind::Timeout : HttpFailureKind::Network;
    return std::unexpected(HttpFailure{kind, transport_error_text(result, *client)});
  }
  response.status = static_cast<std::uint16_t>(status);
  if (body.over_limit) {
    response.body_error = "the answer is longer than " + std::to_string(*max_body_bytes) + " bytes";
  } else if (result != CURLE_OK) {
    response.body_error = transport_error_text(result, *client);
  }
  return response;
}

}  // namespace nuvra
