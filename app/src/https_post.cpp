/*
 * Sends one blocking POST through libcurl and reports either a response or the reason there is
 * none. The address and headers are checked before libcurl sees them, then a fresh handle is set
 * up, run once and freed on return. What counts as failure is the lack of an HTTP status: once a
 * status has arrived, even a broken transfer is returned as a response, with the trouble noted in
 * its `body_error`.
 */
#include "https_post.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <string_view>

namespace nuvra {
namespace {

struct EasyHandleDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct HeaderListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using EasyHandle = std::unique_ptr<CURL, EasyHandleDeleter>;
using HeaderList = std::unique_ptr<curl_slist, HeaderListDeleter>;

// libcurl's global set-up is not safe to race with the first handles of other threads; doing it once,
// before the first handle, keeps every later call independent.
void initialise_curl_once() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool starts_with_scheme(std::string_view url, std::string_view scheme) {
  if (url.size() < scheme.size() + 3) return false;
  for (std::size_t i = 0; i < scheme.size(); ++i) {
    char c = url[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != scheme[i]) return false;
  }
  return url.substr(scheme.size(), 3) == "://";
}

// A line break or NUL inside a header would let a value (an API key pasted with its newline, say)
// start a header line of its own.
bool is_safe_header_text(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// libcurl calls this once per chunk, and the data has no closing NUL, hence the explicit length.
// Returning anything but the size received makes libcurl abort the transfer.
std::size_t append_to_string(char* data, std::size_t size, std::size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

// The buffer holds the more exact message, but libcurl does not fill it for every error; the
// general text for the code stands in then.
std::string transport_error_text(CURLcode code, const char* error_buffer) {
  if (error_buffer[0] != '\0') return error_buffer;
  return curl_easy_strerror(code);
}

}  // namespace

std::expected<HttpResponse, HttpFailure> https_post(const HttpPostRequest& request,
                                                    const HttpClientOptions& options) {
  const bool https = starts_with_scheme(request.url, "https");
  const bool plain_http = options.allow_plain_http && starts_with_scheme(request.url, "http");
  if (!https && !plain_http) {
    return std::unexpected(HttpFailure{HttpFailureKind::InvalidRequest, "only https addresses are allowed"});
  }

  // Declared before the handle, so it is freed after it: libcurl keeps only the pointer to this
  // list.
  HeaderList headers;
  for (const HttpHeader& header : request.headers) {
    if (!is_safe_header_text(header.name) || !is_safe_header_text(header.value) || header.name.empty()) {
      return std::unexpected(
          HttpFailure{HttpFailureKind::InvalidRequest, "a header holds a line break or is unnamed"});
    }
    const std::string line = header.name + ": " + header.value;
    curl_slist* extended = curl_slist_append(headers.get(), line.c_str());
    if (extended == nullptr) return std::unexpected(HttpFailure{HttpFailureKind::Network, "out of memory"});
    // Appending to a list that has entries returns the same head. Without the release, `reset`
    // would free the very list it has just taken over. When the append fails, the old list is
    // still owned and freed.
    headers.release();
    headers.reset(extended);
  }
  // Without this libcurl waits for a "100 Continue" before sending larger bodies, which costs a second
  // against servers that never send one.
  if (curl_slist* extended = curl_slist_append(headers.get(), "Expect:")) {
    headers.release();
    headers.reset(extended);
  }

  initialise_curl_once();
  EasyHandle handle(curl_easy_init());
  if (!handle) return std::unexpected(HttpFailure{HttpFailureKind::Network, "cannot create an HTTP client"});
  CURL* curl = handle.get();

  char error_buffer[CURL_ERROR_SIZE] = {};
  HttpResponse response;
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error_buffer);
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, plain_http ? "http" : "https");
  // A redirect is not followed, so a 3xx status comes back to the caller and the key headers go to
  // no address named by a redirect.
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  // Keeps libcurl from using signals for its time-outs, which would disturb a program with several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options.ca_file.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, options.ca_file.c_str());
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
  curl_easy_setopt(curl, CURLOPT_POST, 1L);
  // libcurl does not copy the body, so `request` must live until the transfer ends. The size is
  // passed on its own, so a NUL byte in the body does not cut it short.
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, append_to_string);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);

  const CURLcode result = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  // The status is judged before `result`. If the connection drops halfway through a 200 answer,
  // the status is 200 and `result` is an error: the caller gets the partial body with `body_error`
  // set. Without any answer the status stays 0. The upper bound keeps the cast to 16 bits exact.
  if (status <= 0 || status > 0xFFFF) {
    const HttpFailureKind kind =
        result == CURLE_OPERATION_TIMEDOUT ? HttpFailureKind::Timeout : HttpFailureKind::Network;
    return std::unexpected(HttpFailure{kind, transport_error_text(result, error_buffer)});
  }
  response.status = static_cast<std::uint16_t>(status);
  if (result != CURLE_OK) response.body_error = transport_error_text(result, error_buffer);
  return response;
}

}  // namespace nuvra
