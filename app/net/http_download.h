#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/net/https_post.h"

namespace nuvra {

// One HTTP GET whose body streams to a receiver in pieces, for files too large to hold in memory (the
// model downloads). Redirects are followed, to https addresses only (to plain http too when the
// options allow it, as tests do); certificates are always verified; no User-Agent of ours is sent.

// The receiver is handed the body in pieces of at most this many bytes.
inline constexpr std::size_t http_download_chunk_bytes = 262'144;

struct HttpDownloadRequest {
  std::string url;
  // Name resolution and the connection, TLS included, must be done within it.
  std::chrono::milliseconds connect_timeout{10'000};
  // Once connected, a transfer that receives no byte for this long fails. There is no limit on the
  // whole transfer: a large file on a slow line takes as long as it takes.
  std::chrono::milliseconds read_timeout{30'000};
};

// Where the body goes. An error answered by either member ends the transfer with that text.
class HttpBodyReceiver {
 public:
  virtual ~HttpBodyReceiver() = default;
  // Called once, when the final response has arrived with a status below 400 and before its first
  // piece (also for an empty body). `content_length` is the response's "Content-Length" when it has
  // one (parse_content_length); libcurl itself refuses a response whose length is no number at all.
  [[nodiscard]] virtual std::expected<void, std::string> begin(
      std::optional<std::uint64_t> content_length) = 0;
  [[nodiscard]] virtual std::expected<void, std::string> receive(std::span<const char> piece) = 0;
};

enum class HttpDownloadFailureKind {
  InvalidRequest,  // refused before sending: an address of another scheme
  Transport,       // no connection, TLS refused, time-outs, a status of 400 or above, a body cut short
  Receiver,        // the receiver refused a piece (a write error)
};

struct HttpDownloadFailure {
  HttpDownloadFailureKind kind;
  std::string text;  // the transport's or the receiver's own words
};

[[nodiscard]] std::expected<void, HttpDownloadFailure> http_download(const HttpDownloadRequest& request,
                                                                     HttpBodyReceiver& receiver,
                                                                     const HttpClientOptions& options = {});

// A "Content-Length" value as an unsigned 64-bit decimal number, with an optional leading '+' and
// white space around it; anything else (a sign '-', other characters, too many digits) is none.
std::optional<std::uint64_t> parse_content_length(std::string_view value);

}  // namespace nuvra
