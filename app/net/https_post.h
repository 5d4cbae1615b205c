#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace nuvra {

// One HTTP POST of the program's own: the cloud providers' calls and the diagnostic uploads. Every
// call builds its own client, sends once, never retries and never follows a redirect.

struct HttpHeader {
  std::string name;
  std::string value;
};

struct HttpPostRequest {
  std::string url;
  std::vector<HttpHeader> headers;
  std::string body;
  // The whole exchange, from name resolution to the last byte of the answer, ends within it.
  std::chrono::milliseconds timeout{0};
};

// The server answered with a status line. When the transfer broke while the body was being read (a
// time-out, a dropped connection), `body` holds what arrived and `body_error` says why it stopped:
// callers that parse the body treat that as an unreadable answer, not as a transport failure.
struct HttpResponse {
  std::uint16_t status = 0;
  std::string body;
  std::optional<std::string> body_error;
};

enum class HttpFailureKind {
  Timeout,         // no status arrived before the request's time-out
  Network,         // any other failure before a status arrived: name resolution, connection, TLS
  InvalidRequest,  // refused before sending: a URL of another scheme, a header with a line break
};

struct HttpFailure {
  HttpFailureKind kind;
  std::string text;  // the transport's own words, for log lines
};

// Where certificates are checked against. Peer and host name verification are always on; tests aim
// the client at a loopback server, either plain (allow_plain_http) or with a certificate authority
// made for the test (ca_file).
struct HttpClientOptions {
  std::string ca_file;  // empty: the system's trust store
  bool allow_plain_http = false;
};

// `max_body_bytes`: the most of the answer's body that is read. A longer body stops the transfer
// there, and comes back cut off (HttpResponse::body_error) holding no more than that. None: the whole
// body, whatever its size.
[[nodiscard]] std::expected<HttpResponse, HttpFailure> https_post(
    const HttpPostRequest& request, const HttpClientOptions& options = {},
    std::optional<std::size_t> max_body_bytes = std::nullopt);

}  // namespace nuvra
