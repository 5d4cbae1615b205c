#include "app/net/http_download.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <utility>

#include "app/net/curl_client.h"
#include "core/text/ascii_case.h"

namespace nuvra {
namespace {

using SteadyClock = std::chrono::steady_clock;

// What the callbacks share during one transfer. All of them run on the calling thread, inside
// curl_easy_perform.
struct Transfer {
  CURL* curl;
  HttpBodyReceiver& receiver;
  std::chrono::milliseconds connect_timeout;
  std::chrono::milliseconds read_timeout;
  // Whether the current request's connection is made. Until it is, the connect time-out rules; the
  // read time-out only counts from the moment a request goes out.
  bool connected = false;
  std::optional<std::uint64_t> content_length = std::nullopt;
  bool begun = false;
  std::optional<HttpDownloadFailure> failure = std::nullopt;  // set by a callback that stopped the transfer
  SteadyClock::time_point last_activity = SteadyClock::now();
};

std::optional<HttpDownloadFailure> status_failure(CURL* curl) {
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  if (status < 400) return std::nullopt;
  return HttpDownloadFailure{HttpDownloadFailureKind::Transport,
                             fmt::format("the server answered with status {}", status)};
}

// Starts the body once: the final response's status is known by then.
bool begin_body(Transfer& transfer) {
  if (transfer.begun) return true;
  transfer.begun = true;
  if (auto failure = status_failure(transfer.curl)) {
    transfer.failure = std::move(failure);
    return false;
  }
  if (auto begun = transfer.receiver.begin(transfer.content_length); !begun) {
    transfer.failure = HttpDownloadFailure{HttpDownloadFailureKind::Receiver, std::move(begun.error())};
    return false;
  }
  return true;
}

// Every response's header lines come here, those of redirects included; a status line starts a new
// response, so only the final one's length is kept.
std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  transfer.last_activity = SteadyClock::now();
  const std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) {
    transfer.content_length.reset();
  } else if (line == "\r\n" || line == "\n") {
    // The end of a response's header lines. After a redirect libcurl connects again (or reuses the
    // connection) before the next request, and that connection has the connect time-out's allowance.
    long status = 0;
    curl_easy_getinfo(transfer.curl, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 300 && status < 400) transfer.connected = false;
  } else if (constexpr std::string_view name = "content-length:";
             line.size() >= name.size() && equals_ignoring_ascii_case(line.substr(0, name.size()), name)) {
    transfer.content_length = parse_content_length(line.substr(name.size()));
  }
  return size * count;
}

// Returning less than was given stops the transfer (CURLE_WRITE_ERROR); the reason is kept.
std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  transfer.last_activity = SteadyClock::now();
  transfer.connected = true;  // a body of a redirect that is not followed after all
  if (!begin_body(transfer)) return 0;
  const std::size_t total = size * count;
  for (std::size_t offset = 0; offset < total; offset += http_download_chunk_bytes) {
    const std::size_t length = std::min(http_download_chunk_bytes, total - offset);
    if (auto received = transfer.receiver.receive(std::span<const char>(data + offset, length)); !received) {
      transfer.failure = HttpDownloadFailure{HttpDownloadFailureKind::Receiver, std::move(received.error())};
      return 0;
    }
  }
  return total;
}

// Called once the connection, TLS included, is made (or reused, for a redirect followed), just before
// the request goes out: the read time-out starts here, so a slow connection never shortens the
// server's time to answer.
int on_connected(void* user, char*, char*, int, int) {
  auto& transfer = *static_cast<Transfer*>(user);
  transfer.connected = true;
  transfer.last_activity = SteadyClock::now();
  return CURL_PREREQFUNC_OK;
}

// libcurl calls this often while data flows and about once a second while none does, which is how a
// stalled server is noticed: libcurl's own low-speed limit averages over several seconds.
int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto& transfer = *static_cast<Transfer*>(user);
  const auto silent = SteadyClock::now() - transfer.last_activity;
  // libcurl ends a connection attempt at the connect time-out by itself; the read time-out on top is
  // only a backstop, should no connection and no request follow.
  const auto allowed =
      transfer.connected ? transfer.read_timeout : transfer.connect_timeout + transfer.read_timeout;
  if (silent < allowed) return 0;
  transfer.failure =
      HttpDownloadFailure{HttpDownloadFailureKind::Transport,
                          fmt::format("no data received for {} ms",
                                      std::chrono::duration_cast<std::chrono::milliseconds>(silent).count())};
  return 1;
}

}  // namespace

std::optional<std::uint64_t> parse_content_length(std::string_view value) {
  constexpr std::string_view white_space = " \t\r\n";
  const auto first = value.find_first_not_of(white_space);
  if (first == std::string_view::npos) return std::nullopt;
  value = value.substr(first, value.find_last_not_of(white_space) - first + 1);
  if (value.starts_with('+')) value.remove_prefix(1);
  if (value.empty() || !std::ranges::all_of(value, [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  std::uint64_t length = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
  if (error != std::errc() || end != value.data() + value.size()) return std::nullopt;
  return length;
}

std::expected<void, HttpDownloadFailure> http_download(const HttpDownloadRequest& request,
                                                       HttpBodyReceiver& receiver,
                                                       const HttpClientOptions& options) {
  const bool https = starts_with_scheme(request.url, "https");
  const bool plain_http = options.allow_plain_http && starts_with_scheme(request.url, "http");
  if (!https && !plain_http) {
    return std::unexpected(
        HttpDownloadFailure{HttpDownloadFailureKind::InvalidRequest, "only https addresses are allowed"});
  }
  const auto client =
      new_curl_client(request.url, options.allow_plain_http ? "http,https" : "https", options);
  if (!client) {
    return std::unexpected(
        HttpDownloadFailure{HttpDownloadFailureKind::Transport, "cannot create an HTTP client"});
  }
  CURL* curl = client->handle.get();
  Transfer transfer{.curl = curl,
                    .receiver = receiver,
                    .connect_timeout = request.connect_timeout,
                    .read_timeout = request.read_timeout};

  curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connect_timeout.count()));
  curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, static_cast<long>(http_download_chunk_bytes));
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, on_header);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_PREREQFUNCTION, on_connected);
  curl_easy_setopt(curl, CURLOPT_PREREQDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, on_progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);

  const CURLcode result = curl_easy_perform(curl);
  if (transfer.failure) return std::unexpected(std::move(*transfer.failure));
  if (result != CURLE_OK) {
    return std::unexpected(
        HttpDownloadFailure{HttpDownloadFailureKind::Transport, transport_error_text(result, *client)});
  }
  // An empty body never reached on_body.
  if (!begin_body(transfer)) return std::unexpected(std::move(*transfer.failure));
  return {};
}

}  // namespace nuvra
