#pragma once

#include <curl/curl.h>

#include <memory>
#include <string>
#include <string_view>

#include "app/net/https_post.h"

namespace nuvra {

// The set-up every libcurl client of the program shares: one address, the schemes it may speak,
// peer and host name verification always on, no signals (clients run on any thread), sockets that
// programs we start do not inherit, and no User-Agent of our own. Each call builds a new client; nothing is
// kept between calls.

struct CurlClient {
  struct Free {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
  };
  std::unique_ptr<CURL, Free> handle;
  // libcurl writes its message for the last failure here; the client must not move once set up.
  char error_buffer[CURL_ERROR_SIZE] = {};
};

// Whether the address starts with "<scheme>://", the scheme compared without regard to case.
bool starts_with_scheme(std::string_view url, std::string_view scheme);

// A client for `url` that may speak only `protocols` (libcurl's list, such as "https"), also when
// following a redirect. Null when libcurl cannot make one.
std::unique_ptr<CurlClient> new_curl_client(std::string_view url, const char* protocols,
                                            const HttpClientOptions& options);

// libcurl's message for a failed transfer: the client's own text when it left one.
std::string transport_error_text(CURLcode code, const CurlClient& client);

}  // namespace nuvra
